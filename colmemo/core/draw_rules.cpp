/*
 * Keeps each rule in its own heap object, so a reference from Add or Items survives later
 * additions and ends only when that rule is deleted or the collection cleared.
 */
#include "colmemo/core/draw_rules.h"

#include <stdexcept>

TDrawRules::TDrawRules(TKeyScanHost* Memo) : memo_(Memo) {}

TDrawRules::~TDrawRules() = default;

TColorRule& TDrawRules::Items(std::int32_t Index) const {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("TDrawRules index out of bounds");
    return *rules_[static_cast<size_t>(Index)];
}

TColorRule& TDrawRules::Add() {
    // The constructor is private and open to this class as a friend, which std::make_unique is
    // not.
    rules_.push_back(std::unique_ptr<TColorRule>(new TColorRule(*this)));
    return *rules_.back();
}

void TDrawRules::Delete(std::int32_t Index) {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("TDrawRules index out of bounds");
    rules_.erase(rules_.begin() + Index);
}

void TDrawRules::Clear() {
    rules_.clear();
}

void TDrawRules::Assign(const TDrawRules& Source) {
    // Clearing first would empty Source too when it is this collection.
    if (&Source == this) return;
    Clear();
    for (const auto& rule : Source.rules_)
        Add().Assign(*rule);
}

void TDrawRules::UpdateRules() {
    // After a rebuild that found entries, the next call only sets the flag and the one after it
    // rebuilds again.
    if (!RebuildPending) {
        RebuildPending = true;
        return;
    }
    bool anyEntries = false;
    for (const auto& rule : rules_)
        anyEntries = rule->RebuildTables() || anyEntries;
    RebuildPending = !anyEntries;
}
