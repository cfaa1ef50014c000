/*
 * Packs keyword lines into one string that the keyword scan walks from star to star, each color
 * replaced by a one-character index into a palette. A line is split at its first semicolon,
 * filtered and case-folded before its color is looked up in the palette, so a skipped line takes
 * neither pattern text nor a palette entry.
 */
#include "colmemo/core/keyword_pattern.h"

#include "colmemo/core/rule_line_text.h"
#include "colmemo/core/text_to_color.h"

#include <string_view>

namespace {

bool isRefusedKeyword(std::string_view keyword) {
    return keyword.size() > static_cast<size_t>(KeywordMaxLength) ||
           keyword.find('*') != std::string_view::npos;
}

} // namespace

void BuildKeyPattern(const std::vector<std::string>& Lines, bool KeyCase, TColor DefKeyColor,
                     std::string& Pattern, std::array<TColor, KeyPaletteSize>& Palette) {
    Pattern.assign(1, '*');
    int paletteUsed = 0;
    int lastIndex = 0;
    for (const std::string& line : Lines) {
        if (IsBlankText(line)) continue;
        size_t semicolon = line.find(';');
        std::string keyword = line.substr(0, semicolon);
        std::string_view colorText;
        if (semicolon != std::string::npos) colorText = std::string_view(line).substr(semicolon + 1);
        TColor color = IsBlankText(colorText) ? DefKeyColor : TextToColor(colorText);
        if (IsBlankText(keyword) || isRefusedKeyword(keyword)) continue;
        if (!KeyCase) UpperCaseAsciiLetters(keyword);

        int index = 0;
        // Compares only entries filled in this call; those past paletteUsed keep whatever they
        // held before.
        for (int i = 0; i < paletteUsed && index == 0; ++i)
            if (Palette[static_cast<size_t>(i)] == color) index = i + 1;
        if (index == 0 && paletteUsed < KeyPaletteSize) {
            Palette[static_cast<size_t>(paletteUsed++)] = color;
            index = paletteUsed;
        }
        // The palette is full here, so an earlier keyword has already made lastIndex nonzero.
        if (index == 0) index = lastIndex;
        lastIndex = index;

        // With KeyCase on and a default other than red, "if;red" and "for" give "*if*+", code 1,
        // "*for*+", code 2, "*".
        Pattern += keyword;
        Pattern += "*+";
        Pattern += static_cast<char>(index);
        Pattern += '*';
    }
}
