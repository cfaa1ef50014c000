// The one hexadecimal-digit rule: the bytes around each range of digits, in both modes.
#include "platform/core/hex_digit.h"

#include <gtest/gtest.h>

namespace {

struct DigitCase {
    char c;
    int eitherCase;
    int upperCaseOnly;
};

TEST(HexDigitValue, TakesOnlyTheDigitsOfEachMode) {
    const DigitCase cases[] = {
        {'0', 0, 0},   {'9', 9, 9},   {'/', -1, -1},  {':', -1, -1},    {'A', 10, 10},
        {'F', 15, 15}, {'@', -1, -1}, {'G', -1, -1},  {'a', 10, -1},    {'f', 15, -1},
        {'`', -1, -1}, {'g', -1, -1}, {'\0', -1, -1}, {'\xC1', -1, -1},
    };
    for (const DigitCase& c : cases) {
        EXPECT_EQ(HexDigitValue(c.c, HexLetters::EitherCase), c.eitherCase) << static_cast<int>(c.c);
        EXPECT_EQ(HexDigitValue(c.c, HexLetters::UpperCaseOnly), c.upperCaseOnly) << static_cast<int>(c.c);
    }
}

} // namespace
