/*
 * Turns a rule's lines of text into the keyword pattern, palette and span table that a scan reads.
 * Each list setter builds its structure first and then stores the lines, and RebuildTables runs
 * the same setters on the stored lists to pick up changes made in place. Both span setters write
 * the one span table, so the order in which they run matters.
 */
#include "colmemo/core/color_rule.h"

#include "colmemo/core/draw_rules.h"
#include "colmemo/core/keyword_pattern.h"
#include "colmemo/core/span_table.h"

#include <algorithm>

TColorRule::TColorRule(TDrawRules& Collection) : collection_(&Collection), memo_(Collection.Memo()) {}

TColorRule::~TColorRule() = default;

std::int32_t TColorRule::Index() const {
    const auto& rules = collection_->rules_;
    auto found =
        std::find_if(rules.begin(), rules.end(), [this](const auto& rule) { return rule.get() == this; });
    return static_cast<std::int32_t>(found - rules.begin());
}

void TColorRule::SetKeywords(const std::vector<std::string>& Value) {
    BuildKeyPattern(Value, KeyCase, DefKeyColor, keyPattern_, keyColors_);
    // RebuildTables passes the rule's own list, which must not be copied onto itself.
    if (&Value != &keywords_) keywords_ = Value;
}

void TColorRule::SetKeyBegEndLst(const std::vector<std::string>& Value) {
    if (spanTable_.empty()) spanTable_.resize(SpanTableSize);
    FillBeginEndSpans(spanTable_, Value, DefKeyColor);
    if (&Value != &keyBegEndLst_) keyBegEndLst_ = Value;
}

void TColorRule::SetKeyLineEndLst(const std::vector<std::string>& Value) {
    if (spanTable_.empty()) spanTable_.resize(SpanTableSize);
    FillLineEndSpans(spanTable_, Value, DefKeyColor);
    if (&Value != &keyLineEndLst_) keyLineEndLst_ = Value;
}

void TColorRule::Assign(const TColorRule& Source) {
    KeyDrawingType = Source.KeyDrawingType;
    ZOrder = Source.ZOrder;
    KeyMaxHeight = Source.KeyMaxHeight;
    KeyCase = Source.KeyCase;
    Enabled = Source.Enabled;
    PartWord = Source.PartWord;
    DefKeyColor = Source.DefKeyColor;
    KeyBrushColor = Source.KeyBrushColor;
    // The setters read KeyCase and DefKeyColor, so both have to be copied before this point.
    SetKeywords(Source.keywords_);
    SetKeyLineEndLst(Source.keyLineEndLst_);
    SetKeyBegEndLst(Source.keyBegEndLst_);
}

bool TColorRule::RebuildTables() {
    // Begin/end lines count as entries for every kind, the other two lists only for their own.
    bool hasEntries = !keyBegEndLst_.empty();
    SetKeyBegEndLst(keyBegEndLst_);
    if (KeyDrawingType == dtKeyShow) {
        SetKeywords(keywords_);
        hasEntries = hasEntries || !keywords_.empty();
    }
    if (KeyDrawingType == dtBeginLineEnd) {
        // Runs after SetKeyBegEndLst so that the line-end entries are the ones left in the shared
        // table.
        SetKeyLineEndLst(keyLineEndLst_);
        hasEntries = hasEntries || !keyLineEndLst_.empty();
    }
    return hasEntries;
}

char* TColorRule::UpperTextFor(std::int32_t Length) {
    // At capacity 100, Length 99 reuses the buffer, while Length 100 allocates 101 bytes and
    // invalidates earlier pointers.
    if (Length >= upperTextCapacity_) {
        upperText_ = std::make_unique<char[]>(static_cast<size_t>(Length) + 1);
        upperTextCapacity_ = Length;
    }
    return upperText_.get();
}
