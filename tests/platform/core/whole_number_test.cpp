/*
 * Pins which texts count as a 32-bit whole number and how such a number is written back. A table
 * drives the parser, with one test for each entry, named after its description. Leading spaces,
 * one sign and a dollar for hexadecimal are taken, while anything after the digits makes the text
 * no number. The formatter is checked directly, with the lowest value among its inputs.
 */
#include "platform/core/whole_number.h"
#include "tests/platform/case_name.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct ParseCase {
    const char* catches;
    std::string text;
    std::optional<std::int32_t> value; // nullopt: not a number
};

// Decimal numbers must fit the signed range, while hexadecimal ones may fill all 32 bits:
// $FFFFFFFF is the bit pattern of -1, and $100000000 needs a 33rd bit. The limit is on the value
// and not on the count of digits, so $000000001 is 1. In "-$10" the sign stands before the dollar
// and turns 16 into -16.
const ParseCase parseCases[] = {
    {"plain digits", "42", 42},
    {"plus sign", "+2", 2},
    {"minus sign", "-2", -2},
    {"leading spaces", "   7", 7},
    {"leading zeros", "007", 7},
    {"hexadecimal", "$2", 2},
    {"hexadecimal letters of both cases", "$aF", 0xAF},
    {"negative hexadecimal", "-$10", -16},
    {"hexadecimal top bit gives a negative number", "$FFFFFFFF", -1},
    {"hexadecimal with leading zeros past eight digits", "$000000001", 1},
    {"highest value", "2147483647", INT32_MAX},
    {"lowest value", "-2147483648", INT32_MIN},
    {"empty", "", std::nullopt},
    {"spaces only", "  ", std::nullopt},
    {"sign only", "+", std::nullopt},
    {"dollar only", "$", std::nullopt},
    {"trailing letter", "2x", std::nullopt},
    {"trailing space", "2 ", std::nullopt},
    {"space after the sign", "- 5", std::nullopt},
    {"leading tab is not a space", "\t5", std::nullopt},
    {"two signs", "+-5", std::nullopt},
    {"decimal overflow", "2147483648", std::nullopt},
    {"negative overflow", "-2147483649", std::nullopt},
    {"long decimal overflow does not wrap", "99999999999999999999", std::nullopt},
    {"hexadecimal overflow", "$100000000", std::nullopt},
    {"not a hexadecimal digit", "$G", std::nullopt},
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.catches;
}

class ParseWholeNumberTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseWholeNumberTable, Parses) {
    const ParseCase& c = GetParam();
    // No case expects this number, so a parser that reports success without storing a result is
    // caught.
    std::int32_t value = 12345;
    const bool ok = platform::ParseWholeNumber(c.text, value);
    EXPECT_EQ(ok, c.value.has_value()) << c.catches;
    // After a refusal the content of value is left unchecked; the table makes no promise about it.
    if (ok && c.value) {
        EXPECT_EQ(value, *c.value) << c.catches;
    }
}

INSTANTIATE_TEST_SUITE_P(, ParseWholeNumberTable, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return CaseName(info.param.catches); });

TEST(FormatWholeNumber, DecimalWithMinusOnlyWhenNegative) {
    EXPECT_EQ(platform::FormatWholeNumber(0), "0");
    EXPECT_EQ(platform::FormatWholeNumber(3), "3");
    EXPECT_EQ(platform::FormatWholeNumber(-1), "-1");
    // The positive counterpart, 2147483648, does not fit 32 bits, so a formatter that simply
    // negates the number first would overflow here.
    EXPECT_EQ(platform::FormatWholeNumber(INT32_MIN), "-2147483648");
}

} // namespace
