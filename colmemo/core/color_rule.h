#pragma once
// One color rule of a memo: its kind, its keys written as lines of text, its colors and options,
// and the lookup structures that the key scanner reads. The list setters and RebuildTables build
// those structures from the lines; lists changed without a setter, DefKeyColor and KeyCase reach
// them only at the next rebuild. Never fails: every line has a defined meaning.
//
// Lines: a keyword line is "keyword[;color]"; a begin/end line "begin;end[;color]"; a line-end
// line "begin[;color]" (";;color" for the begin key ";"). Colors are read by TextToColor, a line
// without one takes DefKeyColor. Span keys are cut to 6 characters, and only the first 40 lines
// of a span list get entries.
//
// Keywords longer than 31 characters, and keywords holding "*" (which separates KeyPattern), are
// refused: such a line is skipped like a blank keyword and takes no palette entry.
#include "colmemo/core/key_drawing_type.h"
#include "colmemo/core/span_entry.h"
#include "platform/core/tcolor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TDrawRules;
class TKeyScanHost;

constexpr int KeyPaletteSize = 41;
constexpr int KeywordMaxLength = 31;

class TColorRule final {
  public:
    TColorRule(const TColorRule&) = delete;
    TColorRule& operator=(const TColorRule&) = delete;
    ~TColorRule();

    // Published properties, in published order.
    std::uint8_t ZOrder = 0;
    std::string IntChar;
    const std::vector<std::string>& Keywords() const { return keywords_; }
    std::vector<std::string>& Keywords() { return keywords_; }
    void SetKeywords(const std::vector<std::string>& Value);
    const std::vector<std::string>& KeyBegEndLst() const { return keyBegEndLst_; }
    std::vector<std::string>& KeyBegEndLst() { return keyBegEndLst_; }
    void SetKeyBegEndLst(const std::vector<std::string>& Value);
    const std::vector<std::string>& KeyLineEndLst() const { return keyLineEndLst_; }
    std::vector<std::string>& KeyLineEndLst() { return keyLineEndLst_; }
    void SetKeyLineEndLst(const std::vector<std::string>& Value);
    std::int32_t KeyMaxHeight = 1;
    TKeyDrawingType KeyDrawingType = dtBeginEnd;
    bool KeyCase = false;
    bool Enabled = true;
    bool PartWord = false;
    TColor DefKeyColor = clRed;
    TColor KeySelColor = clYellow;
    TColor KeyBrushColor = clWindow;

    // The collection that owns the rule, and the rule's position in it, counted from 0.
    TDrawRules& Collection() const { return *collection_; }
    std::int32_t Index() const;
    // The memo that owns the collection; null when the collection has none.
    TKeyScanHost* Memo() const { return memo_; }

    // Copies KeyDrawingType, ZOrder, KeyMaxHeight, KeyCase, Enabled, PartWord, DefKeyColor and
    // KeyBrushColor, then the lists through SetKeywords, SetKeyLineEndLst and SetKeyBegEndLst, so
    // the span table holds Source's begin/end entries. KeySelColor and IntChar stay.
    void Assign(const TColorRule& Source);
    // Only a rule can be assigned to a rule.
    template <class Other> void Assign(const Other&) = delete;

    // Rebuilds the structures from the rule's own lists; true when the lists of its kind have lines.
    bool RebuildTables();

    // Derived structures, as the last setter or rebuild left them.
    // SpanCount is 0 until a span list setter first runs, then 40.
    std::int32_t SpanCount() const { return static_cast<std::int32_t>(spanTable_.size()); }
    std::span<TSpanEntry> SpanTable() { return spanTable_; }
    std::span<const TSpanEntry> SpanTable() const { return spanTable_; }
    // "*", then per keyword: the keyword, "*+", the character whose code is its palette index
    // (1 to 41), "*".
    const std::string& KeyPattern() const { return keyPattern_; }
    // Palette index n names entry n - 1.
    const std::array<TColor, KeyPaletteSize>& KeyColors() const { return keyColors_; }

    // Scratch for an upper-case copy of Length characters and a zero: reused while Length is below
    // UpperTextCapacity, otherwise replaced by a buffer of exactly that size.
    char* UpperTextFor(std::int32_t Length);
    std::int32_t UpperTextCapacity() const { return upperTextCapacity_; }

  private:
    friend class TDrawRules;
    explicit TColorRule(TDrawRules& Collection);

    TDrawRules* collection_;
    TKeyScanHost* memo_;
    std::vector<std::string> keywords_;
    std::vector<std::string> keyBegEndLst_;
    std::vector<std::string> keyLineEndLst_;
    std::vector<TSpanEntry> spanTable_;
    std::string keyPattern_;
    std::array<TColor, KeyPaletteSize> keyColors_{};
    std::unique_ptr<char[]> upperText_;
    std::int32_t upperTextCapacity_ = 0;
};
