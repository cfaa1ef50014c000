// The keyword kind: every occurrence of each keyword of the rule's pattern.
#include "colmemo/core/key_scan_parts.h"
#include "colmemo/core/rule_line_text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// "@" and "A" to "Z", and "a" to "z".
bool isLetter(char c) {
    return (c >= 0x40 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A);
}

// The ends of the text count as boundaries, and so do digits and "_": "if" stands alone in "if2"
// but not in "iffy".
bool standsAlone(std::string_view text, size_t at, size_t length) {
    bool letterBefore = at > 0 && isLetter(text[at - 1]);
    bool letterAfter = at + length < text.size() && isLetter(text[at + length]);
    return !letterBefore && !letterAfter;
}

// A pattern built from no keywords is just "*", which fails the size test and spares the
// upper-case copy of the text.
bool hasKeyword(std::string_view pattern) {
    while (!pattern.empty() && static_cast<unsigned char>(pattern.front()) <= 32)
        pattern.remove_prefix(1);
    while (!pattern.empty() && static_cast<unsigned char>(pattern.back()) <= 32)
        pattern.remove_suffix(1);
    return pattern.size() >= 3;
}

// The text from the scan start, in upper case unless the rule compares case.
std::string_view searchedText(TColorRule& rule, const ScannedText& scanned) {
    std::string_view text = scanned.Text.substr(scanned.From);
    if (rule.KeyCase) return text;
    // The copy changes bytes one for one, so an offset found in it is also right for the memo's
    // own text.
    char* upper = rule.UpperTextFor(static_cast<std::int32_t>(text.size()));
    std::transform(text.begin(), text.end(), upper, UpperCaseAsciiLetter);
    upper[text.size()] = '\0';
    return {upper, text.size()};
}

} // namespace

// Searches the whole text once per keyword, so records come out in pattern order, not text order,
// and different keywords may give overlapping runs.
void ScanKeywords(TColorRule& Rule, const ScannedText& Scanned, RunWriter& Writer) {
    const std::string& pattern = Rule.KeyPattern();
    if (!hasKeyword(pattern)) return;
    const std::string_view text = searchedText(Rule, Scanned);

    // Each keyword stands as "keyword*+" followed by its palette index and "*".
    size_t pos = 1;
    for (;;) {
        const size_t star = pattern.find('*', pos);
        // Ensures that the index character and the closing star can be read.
        if (star == std::string::npos || star + 3 >= pattern.size()) break;
        const std::string_view keyword = std::string_view(pattern).substr(pos, star - pos);
        const int paletteIndex = static_cast<unsigned char>(pattern[star + 2]);
        // In "*IF*+", code 1, "*DO*+", code 2, "*", the first star found is at 3, the index at 5,
        // and the next keyword starts at 7.
        pos = star + 4;
        // An empty keyword would match without moving on, and the loop below would never end.
        if (keyword.empty() || paletteIndex < 1 || paletteIndex > KeyPaletteSize) continue;
        const TColor color = Rule.KeyColors()[static_cast<size_t>(paletteIndex - 1)];

        // Going on after the whole match keeps runs of one keyword apart: "AA" is found once in
        // "AAA".
        for (size_t at = text.find(keyword); at != std::string_view::npos;
             at = text.find(keyword, at + keyword.size())) {
            if (!Rule.PartWord && !standsAlone(text, at, keyword.size())) continue;
            // The searched text begins at From, so From is added back; two characters at offset 10
            // give the run 10 to 11.
            const auto start = static_cast<std::int32_t>(Scanned.From + at);
            Writer.Write(start, start + static_cast<std::int32_t>(keyword.size()) - 1, color, Rule.ZOrder, 1);
        }
    }
}
