/*
 * Turns color text into a color by trimming, cutting and upper-casing it, then trying the names,
 * then reading it as hexadecimal. The various number spellings are first brought to the one form
 * with a leading "$", so a single strict reader decides what is valid.
 */
#include "colmemo/core/text_to_color.h"

#include "platform/core/ascii_case.h"
#include "platform/core/hex_digit.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr size_t maxColorTextLength = 10;

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Values have blue in the high byte and red in the low one, so RED is 0x0000FF.
constexpr std::array<std::pair<std::string_view, TColor>, 16> namedColors{{
    {"BLACK", 0x000000},
    {"MAROON", 0x000080},
    {"GREEN", 0x008000},
    {"OLIVE", 0x008080},
    {"NAVY", 0x800000},
    {"PURPLE", 0x800080},
    {"TEAL", 0x808000},
    {"GRAY", 0x808080},
    {"SILVER", 0xC0C0C0},
    {"RED", 0x0000FF},
    {"LIME", 0x00FF00},
    {"YELLOW", 0x00FFFF},
    {"BLUE", 0xFF0000},
    {"FUCHSIA", 0xFF00FF},
    {"AQUA", 0xFFFF00},
    {"WHITE", 0xFFFFFF},
}};

// Blanks, then "$" and 1 to 8 hexadecimal digits, nothing else.
bool readDollarHex(std::string_view text, std::uint32_t& value) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i == text.size() || text[i] != '$') return false;
    std::string_view digits = text.substr(i + 1);
    // Eight digits fill 32 bits exactly, so the shifts below lose nothing.
    if (digits.empty() || digits.size() > 8) return false;
    value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c, HexLetters::EitherCase);
        if (digit < 0) return false;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

} // namespace

TColor TextToColor(std::string_view Text) {
    while (!Text.empty() && isBlank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && isBlank(Text.back()))
        Text.remove_suffix(1);
    // The longest name has 7 characters and "$" with 8 digits has 9, so both fit within the cut.
    std::string text(Text.substr(0, maxColorTextLength));
    for (char& c : text)
        c = UpperCaseAsciiLetter(c);

    for (const auto& [name, color] : namedColors)
        if (text == name) return color;

    // "#FF8000" becomes "$FF8000"; a text that already holds "$" gets no second one.
    if (size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash, 1);
    if (text.find('$') == std::string::npos) text.insert(0, 1, '$');
    std::uint32_t number;
    // number is used only after a successful read. 0xFF8000 gives 0x0080FF: red and blue trade
    // places, green stays, and the top byte of an eight-digit number is dropped.
    if (!readDollarHex(text, number)) return clWhite;
    // The text says RRGGBB; a TColor holds 00BBGGRR.
    return static_cast<TColor>((number & 0xFF) << 16 | (number & 0xFF00) | (number >> 16 & 0xFF));
}
