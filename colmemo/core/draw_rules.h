#pragma once
// The ordered color rules of one memo. The collection owns its rules: they are created in it,
// deleting one removes it, and destroying the collection destroys them all.
#include "colmemo/core/color_rule.h"

#include <cstdint>
#include <memory>
#include <vector>

class TKeyScanHost;

class TDrawRules final {
  public:
    // Memo may be null: the rules then have no memo to report to.
    explicit TDrawRules(TKeyScanHost* Memo);
    TDrawRules(const TDrawRules&) = delete;
    TDrawRules& operator=(const TDrawRules&) = delete;
    ~TDrawRules();

    TKeyScanHost* Memo() const { return memo_; }
    // True when the next UpdateRules rebuilds every rule.
    bool RebuildPending = true;

    std::int32_t Count() const { return static_cast<std::int32_t>(rules_.size()); }
    // The rule at Index, counted from 0; throws std::out_of_range for any other Index.
    TColorRule& Items(std::int32_t Index) const;
    // Appends a new rule with the default settings.
    TColorRule& Add();
    // Destroys the rule at Index; throws std::out_of_range for a bad Index.
    void Delete(std::int32_t Index);
    void Clear();

    // Replaces all rules by copies of Source's, made with TColorRule::Assign.
    void Assign(const TDrawRules& Source);
    // Only a collection can be assigned to a collection.
    template <class Other> void Assign(const Other&) = delete;

    // Brings the rules' structures up to date before a paint. A pending rebuild runs RebuildTables
    // on every rule and stays pending only when no rule has entries; otherwise the call rebuilds
    // nothing and makes the next one rebuild.
    void UpdateRules();

  private:
    friend class TColorRule;

    TKeyScanHost* memo_;
    std::vector<std::unique_ptr<TColorRule>> rules_;
};
