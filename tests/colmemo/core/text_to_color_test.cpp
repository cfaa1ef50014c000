/*
 * Checks one function, TextToColor, against a table of texts and the values they must give. The
 * single test walks the table in order and compares each result with the row's expected color.
 * Expected values hold blue in the high byte and red in the low one, so the text "#FF8000" must
 * come back as 0x0080FF. White, 0xFFFFFF, is also the answer for text that is neither a name nor a
 * number.
 */
#include "colmemo/core/text_to_color.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ColorCase {
    const char* catches;
    std::string text;
    TColor expected;
};

// Digits are read as a hexadecimal number before red and blue change places: "255" is 0x000255,
// which gives 0x550200. The cut to ten characters turns "#$000000FFX" into "#$000000FF", so the X
// does no harm there.
const ColorCase colorCases[] = {
    {"name in capitals", "NAVY", 0x800000},
    {"name in any case", "navy", 0x800000},
    {"blanks around a name", " Fuchsia ", 0xFF00FF},
    {"tabs and control characters around a name", "\t\x01gray\r\n", 0x808080},
    {"every basic name: black", "black", 0x000000},
    {"maroon", "Maroon", 0x000080},
    {"green", "green", 0x008000},
    {"olive", "olive", 0x008080},
    {"purple", "purple", 0x800080},
    {"teal", "teal", 0x808000},
    {"silver", "silver", 0xC0C0C0},
    {"red", "red", 0x0000FF},
    {"lime", "lime", 0x00FF00},
    {"yellow", "yellow", 0x00FFFF},
    {"blue", "blue", 0xFF0000},
    {"aqua", "aqua", 0xFFFF00},
    {"white", "white", 0xFFFFFF},
    {"a platform color name is no name here", "clRed", 0xFFFFFF},
    {"# before RRGGBB", "#FF8000", 0x0080FF},
    {"$ before RRGGBB", "$FF8000", 0x0080FF},
    {"bare RRGGBB in lower case", "ff8000", 0x0080FF},
    {"red and blue bytes exchanged", "#0000FF", 0xFF0000},
    {"eight digits with leading zeros", "$000000FF", 0xFF0000},
    {"a bare number is hexadecimal", "255", 0x550200},
    {"bits 24 to 31 dropped", "FFFFFFFF", 0xFFFFFF},
    {"only the first # is removed, wherever it stands", "12#34", 0x341200},
    {"blanks between # and $ are ignored", "#  $FF", 0xFF0000},
    {"nine digits fail", "123456789", 0xFFFFFF},
    {"not hexadecimal", "#GG0000", 0xFFFFFF},
    {"a $ that is not first fails", "#12$34", 0xFFFFFF},
    {"two # leave one that fails", "##FF", 0xFFFFFF},
    {"no sign is accepted", "-1", 0xFFFFFF},
    {"no sign after $ either", "$-1", 0xFFFFFF},
    {"a blank inside the number fails", "FF 00", 0xFFFFFF},
    {"a lone # has no digits", "#", 0xFFFFFF},
    {"empty text has no digits", "", 0xFFFFFF},
    {"cut to ten characters, then no name", "BLACKBLACKX", 0xFFFFFF},
    {"cut to ten characters keeps a number that fits", "#$000000FFX", 0xFF0000},
    {"name followed by more text", "red;", 0xFFFFFF},
    {"bytes above 127 are not letters to upper-case", "n\xE1vy", 0xFFFFFF},
};

TEST(TextToColor, ReadsNamesAndNumbersAndGivesWhiteForAnythingElse) {
    for (const ColorCase& c : colorCases)
        EXPECT_EQ(TextToColor(c.text), c.expected) << c.catches << ": \"" << c.text << "\"";
}

} // namespace
