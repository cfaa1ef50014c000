/*
 * Checks how the icon number is read from a list of arguments. Each table row pairs a list with
 * the number expected, and one parameterised test compares them. The rows fix that the second
 * argument alone decides, and that one which is missing or not wholly a number gives -1.
 */
#include "app/spool/icon_number.h"
#include "tests/platform/case_name.h"

#include <gtest/gtest.h>

namespace {

struct IconCase {
    const char* catches;
    std::vector<std::string> args;
    std::int32_t icon;
};

void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.catches;
}

// 2147483648 is one above the largest signed 32-bit value, so it must give -1 and not wrap.
const IconCase iconCases[] = {
    {"a plain number", {"m.eml", "3"}, 3},
    {"a plus sign", {"m.eml", "+2"}, 2},
    {"hexadecimal", {"m.eml", "$2"}, 2},
    {"a negative number", {"m.eml", "-4"}, -4},
    {"leading spaces", {"m.eml", "  7"}, 7},
    {"further arguments are ignored", {"m.eml", "5", "junk"}, 5},
    {"a missing icon argument", {"m.eml"}, -1},
    {"an empty icon argument", {"m.eml", ""}, -1},
    {"trailing characters", {"m.eml", "2x"}, -1},
    {"a trailing space", {"m.eml", "2 "}, -1},
    {"an overflow", {"m.eml", "2147483648"}, -1},
    {"a word", {"m.eml", "red"}, -1},
};

class IconNumberTable : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconNumberTable, FromTheSecondArgument) {
    EXPECT_EQ(IconNumberOf(GetParam().args), GetParam().icon);
}

// The names made from the descriptions must differ, since GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(, IconNumberTable, ::testing::ValuesIn(iconCases),
                         [](const auto& info) { return CaseName(info.param.catches); });

} // namespace
