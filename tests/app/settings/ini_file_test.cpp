/*
 * Pins down how INI text is split into sections, keys and values, and how a value becomes a 32-bit
 * number. Two tables carry the bulk of the cases, one for lookups and one for number parsing, and
 * each is run by a single looping test. The remaining tests cover the fallbacks that join lookup
 * and parsing, and reading from disk.
 */
#include "app/settings/ini_file.h"

#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// One lookup in one text. An expected nullopt means the key is not found, which differs from a key
// found with an empty value.
struct ValueCase {
    // Printed when the row fails, since all rows share one test.
    const char* catches;
    // A std::string rather than a char pointer, so that a text can hold a zero byte.
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

// Longer than the 1023-byte limit, and defined above the table because namespace-scope objects of
// one file are initialized in order.
const std::string LongValue(1500, 'v');

// Rows with the s suffix keep their full length; without it the text would end at the zero byte.
// In the unclosed bracket row, "[B" neither opens B nor ends A, so k is still found in A.
const std::vector<ValueCase> ValueCases = {
    {"plain key", "[Font]\r\nFontName=Arial\r\n", "Font", "FontName", "Arial"},
    {"section name in another case", "[FONT]\r\nFontName=Arial\r\n", "font", "FontName", "Arial"},
    {"key name in another case", "[Font]\r\nfontname=Arial\r\n", "Font", "FONTNAME", "Arial"},
    {"blanks around value and key are dropped", "[Font]\r\n  FontName \t=  Times New Roman \t\r\n", "Font",
     "FontName", "Times New Roman"},
    {"value is everything after the first =", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
    {"empty value is the empty text", "[A]\r\nk=\r\n", "A", "k", ""},
    {"missing key", "[A]\r\nk=1\r\n", "A", "other", std::nullopt},
    {"missing section", "[A]\r\nk=1\r\n", "B", "k", std::nullopt},
    {"same key in two sections", "[Display]\r\nList=1\r\n\r\n[Colors]\r\nList=255\r\n", "Colors", "List",
     "255"},
    {"key before any section belongs to none", "k=1\r\n[A]\r\n", "A", "k", std::nullopt},
    {"lone LF ends a line", "[A]\nk=1\nj=2\n", "A", "j", "2"},
    {"LF right after CR is one line end", "[A]\r\nk=1\r\n", "A", "k", "1"},
    {"lone CR ends a line", "[A]\rk=1\rj=2", "A", "j", "2"},
    {"last line without a line end", "[A]\r\nk=last", "A", "k", "last"},
    {"Ctrl-Z ends the text", "[A]\r\nk=1\x1Aj=2\r\n", "A", "j", std::nullopt},
    {"value cut at 1023 bytes", "[A]\r\nk=" + LongValue + "\r\n", "A", "k", LongValue.substr(0, 1023)},
    {"first of a key given twice", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
    {"section given twice is searched in both", "[A]\r\nk=1\r\n[B]\r\n[A]\r\nj=2\r\n", "A", "j", "2"},
    {"blanks inside brackets", "[ Misc ]\r\nLeft=5\r\n", "Misc", "Left", "5"},
    {"line without = is no key", "[A]\r\nk\r\n", "A", "k", std::nullopt},
    {"bracket without close is no section", "[A]\r\n[B\r\nk=1\r\n", "A", "k", "1"},
    {"bytes above 127 kept", "[A]\r\nk=\xE9\xFF\r\n", "A", "k", "\xE9\xFF"},
    {"zero byte inside a value kept", "[A]\r\nk=a\0b\r\n"s, "A", "k", "a\0b"s},
    {"letters above 127 have no case", "[\xC9]\r\nk=1\r\n", "\xE9", "k", std::nullopt},
    {"empty text has no sections", "", "A", "k", std::nullopt},
};

// EXPECT_EQ lets the loop go on after a failure, so one run reports every broken row.
TEST(IniFile, Values) {
    for (const ValueCase& c : ValueCases)
        EXPECT_EQ(IniFile::FromText(c.text).Value(c.section, c.key), c.expected) << c.catches;
}

// An expected nullopt means the whole text is refused; no number is taken from its valid
// beginning, as "12x" shows.
struct IntegerCase {
    const char* catches;
    std::string value;
    std::optional<std::int32_t> expected;
};

// Decimal and hexadecimal have different limits. Decimal must fit the signed range, so 2147483648
// is refused. Hexadecimal may fill all 32 bits and is read as two's complement: $8000000F is
// 2147483663, less 4294967296 gives -2147483633. Leading zeros do not count towards the 32 bits.
const std::vector<IntegerCase> IntegerCases = {
    {"decimal", "65280", 65280},
    {"minus sign", "-2147483633", -2147483633},
    {"plus sign", "+12", 12},
    {"lowest 32-bit number", "-2147483648", INT32_MIN},
    {"highest 32-bit number", "2147483647", INT32_MAX},
    {"decimal above the range", "2147483648", std::nullopt},
    {"decimal below the range", "-2147483649", std::nullopt},
    {"many digits do not wrap", "99999999999999999999", std::nullopt},
    {"leading zeros", "007", 7},
    {"dollar hexadecimal", "$00FF00", 65280},
    {"0x hexadecimal", "0x00FF00", 65280},
    {"0X hexadecimal", "0X00ff00", 65280},
    {"hexadecimal top bit set is negative", "$8000000F", -2147483633},
    {"0x top bit set is negative", "0xFFFFFFFF", -1},
    {"hexadecimal over 32 bits", "$100000000", std::nullopt},
    {"hexadecimal with leading zeros over 8 digits", "0x0000000001", 1},
    {"prefix without digits", "0x", std::nullopt},
    {"dollar without digits", "$", std::nullopt},
    {"hex digits without prefix", "FF", std::nullopt},
    {"trailing letters", "12x", std::nullopt},
    {"inner blank", "1 2", std::nullopt},
    {"leading blank", " 12", std::nullopt},
    {"sign alone", "-", std::nullopt},
    {"two signs", "--1", std::nullopt},
    {"letter", "x", std::nullopt},
    {"empty", "", std::nullopt},
    {"decimal point", "1.5", std::nullopt},
};

TEST(IniFile, Integers) {
    for (const IntegerCase& c : IntegerCases)
        EXPECT_EQ(ParseIniInteger(c.value), c.expected) << c.catches;
}

TEST(IniFile, ReadIntegerAndReadStringFallBack) {
    // Left has blanks around its value, which ParseIniInteger alone would refuse, so 16 shows that
    // the lookup trims first. Top is present but empty: that is no number, so ReadInteger falls
    // back, yet it is a valid string, so ReadString returns it.
    const IniFile file = IniFile::FromText("[Misc]\r\nLeft= 0x10 \r\nTop=\r\nWidth=x\r\n");
    EXPECT_EQ(file.ReadInteger("Misc", "Left", 7), 16) << "value trimmed before parsing";
    EXPECT_EQ(file.ReadInteger("Misc", "Top", 7), 7) << "empty value gives the fallback";
    EXPECT_EQ(file.ReadInteger("Misc", "Width", 7), 7) << "malformed value gives the fallback";
    EXPECT_EQ(file.ReadInteger("Misc", "Height", 7), 7) << "missing key gives the fallback";
    EXPECT_EQ(file.ReadString("Misc", "Top", "System"), "") << "empty value is no fallback";
    EXPECT_EQ(file.ReadString("Misc", "Name", "System"), "System") << "missing key gives the fallback";
}

// Whatever cannot be read must act like an empty text: lookups find nothing, and an exception
// would fail the test.
TEST(IniFile, ReadsAFileAndNothingElse) {
    TempFolder folder;
    WriteBytes(folder.file("a.ini"), "[A]\r\nk=1\r\n");
    EXPECT_EQ(IniFile::Read(folder.file("a.ini")).Value("A", "k"), "1");
    EXPECT_EQ(IniFile::Read(folder.file("missing.ini")).Value("A", "k"), std::nullopt) << "missing file";
    // On Linux a folder can be opened for reading and fails only at the read itself, so it takes
    // another path than a missing file.
    EXPECT_EQ(IniFile::Read(folder.path()).Value("A", "k"), std::nullopt) << "a folder is no file";
}

} // namespace
