// "Plovix.cfg" read into the window's settings without a window: each key's rule and default,
// and the bounds that keep a rectangle from overflowing.
#include "app/settings/ini_file.h"
#include "app/settings/settings_lines.h"
#include "tests/platform/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// One file text goes in and one number comes out. The 64-bit result lets flags, colors, sizes and
// sums packed from several fields share a single table.
struct ReadingCase {
    const char* catches;
    const char* file;
    std::function<std::int64_t(const WindowSettings&)> field;
    std::int64_t expected;
};

// gtest finds this function by the argument's type and prints the row's text; without it, a
// failure would show the bytes of the struct.
void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.catches;
}

// The bounds in numbers: charset 511 is 0x1FF and keeps its low 8 bits, 255; font sizes 1 and 1638
// stand, while 0 and 1639 fall back to 10; a width is at least 1, a pane height at least 0. A far
// negative position is cut at -(1 << 24) and a huge extent at 1 << 24, so their sum stays far
// inside 32 bits. Rows for two fields pack them as first * 1000 + second: 100200 is left 100 and
// top 200.
const ReadingCase Cases[] = {
    {"a missing pane key shows the pane", "", [](const WindowSettings& s) { return s.noteShown; }, 1},
    {"a pane key of 0 hides the pane", "[Display]\r\nList=0",
     [](const WindowSettings& s) { return s.listShown; }, 0},
    {"any other pane value shows the pane", "[Display]\r\nMessage=2",
     [](const WindowSettings& s) { return s.messageShown; }, 1},
    {"a malformed pane value shows the pane", "[Display]\r\nNote=off",
     [](const WindowSettings& s) { return s.noteShown; }, 1},
    {"a missing color is the default background", "", [](const WindowSettings& s) { return s.quotesColor; },
     16711680},
    {"a color in hexadecimal", "[Colors]\r\nText=$FF", [](const WindowSettings& s) { return s.textColor; },
     255},
    {"a missing font color is the default", "", [](const WindowSettings& s) { return s.listFont.color; },
     65535},
    {"only the low 8 bits of a charset count", "[Font]\r\nTextFontCharset=511",
     [](const WindowSettings& s) { return s.textFont.charset; }, 255},
    {"a font size of 0 gives 10", "[Font]\r\nFontSize=0",
     [](const WindowSettings& s) { return s.noteFont.size; }, 10},
    {"the smallest font size stands", "[Font]\r\nFontSize=1",
     [](const WindowSettings& s) { return s.noteFont.size; }, 1},
    {"the largest font size stands", "[Font]\r\nFontSize=1638",
     [](const WindowSettings& s) { return s.noteFont.size; }, 1638},
    {"a font size above the largest gives 10", "[Font]\r\nListFontSize=1639",
     [](const WindowSettings& s) { return s.listFont.size; }, 10},
    {"only exactly 1 keeps the window on top", "[Misc]\r\nAlwaysOnTop=2",
     [](const WindowSettings& s) { return s.staysOnTop; }, 0},
    {"a missing on-top key keeps the window on top", "", [](const WindowSettings& s) { return s.staysOnTop; },
     1},
    {"missing bounds give the starting place", "",
     [](const WindowSettings& s) { return s.left * 1000 + s.top; }, 100200},
    {"missing extents give the starting size", "",
     [](const WindowSettings& s) { return s.width * 1000 + s.height; }, 440100},
    {"a position far off every screen is bounded", "[Misc]\r\nLeft=-2147483648",
     [](const WindowSettings& s) { return s.left; }, -(1 << 24)},
    {"a width of 0 becomes 1", "[Misc]\r\nWidth=0", [](const WindowSettings& s) { return s.width; }, 1},
    {"a huge height is bounded", "[Misc]\r\nHeight=2147483647",
     [](const WindowSettings& s) { return s.height; }, 1 << 24},
    {"a negative pane height becomes 0", "[Misc]\r\nPanelHeight=-5",
     [](const WindowSettings& s) { return s.panelHeight; }, 0},
    {"missing pane heights are the defaults", "",
     [](const WindowSettings& s) { return s.panelHeight * 1000 + s.listViewHeight; }, 100200},
    {"missing column widths are the defaults", "",
     [](const WindowSettings& s) {
         // Widths of 200, 200 and 300 become (200 * 1000 + 200) * 1000 + 300 = 200200300, so a
         // wrong width shows in its own group of digits.
         return (s.columnWidths[0] * 1000 + s.columnWidths[1]) * 1000 + s.columnWidths[2];
     },
     200200300},
};

class WindowSettingsReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(WindowSettingsReadingTest, GivesTheKeysValueByItsRule) {
    const ReadingCase& c = GetParam();
    EXPECT_EQ(c.field(ReadWindowSettings(IniFile::FromText(c.file))), c.expected);
}

// The test names are made from the rows' texts, and gtest refuses duplicates, so a new row needs a
// text of its own.
INSTANTIATE_TEST_SUITE_P(Keys, WindowSettingsReadingTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return CaseName(info.param.catches); });

TEST(WindowSettingsReading, AMissingFaceIsSystemAndAnEmptyOneKeepsThePanesFace) {
    // Three states of a face in one text: the note's key is absent and gives "System", the list's
    // is present but empty and stays "", the text pane's has a value. Turning the empty name into
    // the default would lose the difference between the first two.
    const WindowSettings s =
        ReadWindowSettings(IniFile::FromText("[Font]\r\nListFontName=\r\nTextFontName=Arial"));
    EXPECT_EQ(s.noteFont.name, "System");
    EXPECT_EQ(s.listFont.name, "");
    EXPECT_EQ(s.textFont.name, "Arial");
}

TEST(WindowSettingsReading, WhatIsWrittenReadsBackTheSame) {
    // Values set here must lie inside the reader's bounds, or they would come back changed; size
    // 1638 and panel height 0 sit right on them. They should also differ from the defaults,
    // because a line lost in writing reads back as the default and would go unnoticed.
    WindowSettings written;
    written.noteShown = false;
    written.messageShown = false;
    // As 32 bits this is 0x80000005: a color with the top bit set has to keep its sign and must
    // not be cut to 24 bits.
    written.noteColor = -2147483643;
    written.listColor = 12;
    written.textColor = 0xFFFFFF;
    written.quotesColor = 255;
    written.noteFont = {"Times New Roman", 12, 1, 0};
    written.listFont = {"DejaVu Sans", 8, 2, 204};
    written.textFont = {"Courier New", 1638, 3, 255};
    written.staysOnTop = false;
    written.left = -30;
    written.top = 40;
    written.width = 500;
    written.height = 300;
    written.listViewHeight = 120;
    written.panelHeight = 0;
    written.columnWidths[0] = 10;
    written.columnWidths[1] = 0;
    written.columnWidths[2] = 400;
    written.mailReading = MailReading::Mime;
    std::string text;
    for (const std::string& line : SettingsLines(written))
        text += line + "\r\n";
    EXPECT_EQ(ReadWindowSettings(IniFile::FromText(text)), written);
}

struct MailReadingCase {
    const char* catches;
    const char* file;
    // Empty when the file has no such key. That differs from a key that is off, because only a key
    // that was present is written back.
    std::optional<MailReading> read;
    // The lines that writing these settings puts after the 36 of the window.
    std::vector<std::string> writtenAfter;
};

const MailReadingCase MailReadingCases[] = {
    {"no key: read as encoded words, nothing written", "[Misc]\r\nLeft=1", std::nullopt, {}},
    {"1 turns MIME reading on",
     "[Mail]\r\nMimeDecoding=1",
     MailReading::Mime,
     {"", "[Mail]", "MimeDecoding=1"}},
    {"names in any letter case",
     "[mail]\r\nmimedecoding=1",
     MailReading::Mime,
     {"", "[Mail]", "MimeDecoding=1"}},
    {"0 leaves it off and is written back",
     "[Mail]\r\nMimeDecoding=0",
     MailReading::EncodedWords,
     {"", "[Mail]", "MimeDecoding=0"}},
    {"any other value is off and written back as 0",
     "[Mail]\r\nMimeDecoding=yes",
     MailReading::EncodedWords,
     {"", "[Mail]", "MimeDecoding=0"}},
    {"an empty value is off",
     "[Mail]\r\nMimeDecoding=",
     MailReading::EncodedWords,
     {"", "[Mail]", "MimeDecoding=0"}},
    {"2 is off", "[Mail]\r\nMimeDecoding=2", MailReading::EncodedWords, {"", "[Mail]", "MimeDecoding=0"}},
};

TEST(WindowSettingsReading, MimeDecodingIsReadAndWrittenBackAfterTheOtherLinesOnlyWhenPresent) {
    for (const MailReadingCase& c : MailReadingCases) {
        const WindowSettings s = ReadWindowSettings(IniFile::FromText(c.file));
        EXPECT_EQ(s.mailReading, c.read) << c.catches;
        const std::vector<std::string> lines = SettingsLines(s);
        ASSERT_GE(lines.size(), 36U) << c.catches;
        EXPECT_EQ(lines[35].rfind("Column2Width=", 0), 0U) << c.catches;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 36, lines.end()), c.writtenAfter) << c.catches;
    }
}

} // namespace
