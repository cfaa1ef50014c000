/*
 * Checks conversion between the bytes of a code page and UTF-16 text in both directions, along
 * with the offset list that maps text units to byte positions. Tables of cases fix the expected
 * text, bytes and offsets, and one loop converts a row forwards and then back. Two rules carry the
 * tests: a byte that cannot be decoded becomes the unit 0xF700 plus its value and turns back into
 * that byte, while a character the page lacks becomes a question mark and is lost. The remaining
 * tests cover how a page is chosen, by character set number, by locale or by converter name.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using platform::CodePage;

namespace {

std::string allBytes() {
    // The size is given up front because byte 0 is part of the data, so the string must not be
    // built from a C string.
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = static_cast<char>(b);
    return bytes;
}

TEST(CodePageNameOfCharset, FollowsTheCharacterSetTable) {
    // The numbers 3 and -1 expect the same name as 0, so a number without a page of its own still
    // yields a usable name. Number 1 is left to the next test, which sets LC_ALL before asking for
    // it.
    const struct {
        int charset;
        const char* name;
    } rows[] = {
        {0, "windows-1252"},   {2, "ISO-8859-1"},     {77, "macintosh"},     {128, "windows-932"},
        {129, "windows-949"},  {130, "johab"},        {134, "windows-936"},  {136, "windows-950"},
        {161, "windows-1253"}, {162, "windows-1254"}, {163, "windows-1258"}, {177, "windows-1255"},
        {178, "windows-1256"}, {186, "windows-1257"}, {204, "windows-1251"}, {222, "windows-874"},
        {238, "windows-1250"}, {255, "ibm-437"},      {3, "windows-1252"},   {-1, "windows-1252"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(platform::CodePageNameOfCharset(row.charset), row.name) << row.charset;
}

TEST(LocaleCodePageName, TheCLocaleCountsAsUtf8) {
    const char* saved = std::getenv("LC_ALL");
    // Copied before setenv runs, since changing the environment may invalidate the pointer that
    // getenv returned. Afterwards the pointer is only compared with null, which tells an unset
    // variable from an empty one.
    const std::string keep = saved ? saved : "";
    // LC_ALL outranks LC_CTYPE and LANG, so the machine's own locale settings do not decide the
    // result.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(platform::LocaleCodePageName(), "UTF-8");
    EXPECT_EQ(platform::CodePageNameOfCharset(1), "UTF-8");
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(CodePage, ConvertsBytesWithTheOffsetOfEveryCharacter) {
    const struct {
        const char* what;
        std::string codePage;
        // Some literals are split after a hex escape because an escape swallows every hex digit
        // that follows: "\xA9b" would be read as one number, not as a byte and a letter.
        std::string bytes;
        // Undecodable bytes are escaped one by one: E2 82 before an "A" gives U+F7E2 and U+F782,
        // two units with offsets of their own, and the "A" is still read normally.
        std::u16string text;
        // For "a", C3 A9, "b" the list is 0, 1, 3, 4: the two-byte character starts at 1, "b" at
        // 3, and 4 is the length of the bytes.
        std::vector<std::int32_t> offsets; // per unit, then the closing entry
    } rows[] = {
        {"single-byte letter above ASCII", "windows-1252", "caf\xE9", u"caf\u00E9", {0, 1, 2, 3, 4}},
        {"euro sign of windows-1252", "windows-1252", "\x80", u"\u20AC", {0, 1}},
        {"Cyrillic page", "windows-1251", "\xC0", u"\u0410", {0, 1}},
        {"Mac Roman", "macintosh", "\x80", u"\u00C4", {0, 1}},
        {"OEM page", "ibm-437", "\x80", u"\u00C7", {0, 1}},
        {"symbol bytes as Latin-1", "ISO-8859-1", "\x81\xFF", u"\u0081\u00FF", {0, 1, 2}},
        {"UTF-8 two-byte character",
         "UTF-8",
         "a\xC3\xA9"
         "b",
         u"a\u00E9b",
         {0, 1, 3, 4}},
        {"UTF-8 supplementary character: both halves at its first byte",
         "UTF-8",
         "\xF0\x9F\x98\x80x",
         u"\U0001F600x",
         {0, 0, 4, 5}},
        {"UTF-8 byte that starts no character",
         "UTF-8",
         "a\xFF"
         "b",
         u"a\uF7FFb",
         {0, 1, 2, 3}},
        {"UTF-8 sequence cut by the end of the text", "UTF-8", "a\xC3", u"a\uF7C3", {0, 1, 2}},
        {"UTF-8 sequence cut by an ASCII byte",
         "UTF-8",
         "\xE2\x82"
         "A",
         u"\uF7E2\uF782A",
         {0, 1, 2, 3}},
        {"Shift-JIS double-byte character", "windows-932", "\x82\xA0x", u"\u3042x", {0, 2, 3}},
        {"Shift-JIS byte that is no lead byte",
         "windows-932",
         "\x80"
         "A",
         u"\uF780A",
         {0, 1, 2}},
        {"Shift-JIS lead byte with a trail byte it cannot take",
         "windows-932",
         "\x81 ",
         u"\uF781 ",
         {0, 1, 2}},
        {"Shift-JIS lead byte at the end", "windows-932", "x\x82", u"x\uF782", {0, 1, 2}},
    };
    for (const auto& row : rows) {
        const CodePage page(row.codePage);
        std::vector<std::int32_t> offsets;
        const QString text = page.ToUnicode(row.bytes, &offsets);
        EXPECT_EQ(text.toStdU16String(), row.text) << row.what;
        EXPECT_EQ(offsets, row.offsets) << row.what;
        // Going back, the offsets count the bytes written, and they must match those of the
        // reading direction, so one list serves both.
        std::vector<std::int32_t> back;
        EXPECT_EQ(page.FromUnicode(text, &back), row.bytes) << row.what;
        EXPECT_EQ(back, row.offsets) << row.what;
    }
}

TEST(CodePage, WritesWhatItCannotEncodeAsQuestionMark) {
    const struct {
        const char* what;
        std::string codePage;
        std::u16string text;
        std::string bytes;
        // These are positions in the output: both halves of the surrogate pair point at the single
        // question mark at 0, "b" is at 1, and the closing entry is 2.
        std::vector<std::int32_t> offsets;
    } rows[] = {
        {"character outside the page", "windows-1252", u"a\u3042", "a?", {0, 1, 2}},
        {"supplementary character: one question mark for both halves",
         "windows-1252",
         u"\U0001F600b",
         "?b",
         {0, 0, 1, 2}},
        {"unpaired surrogate in UTF-8", "UTF-8", u"\xD800x", "?x", {0, 1, 2}},
        {"escaped byte goes back as the byte, also in UTF-8",
         "UTF-8",
         u"\uF781\uF700",
         std::string("\x81\0", 2),
         {0, 1, 2}},
        {"double-byte character after an escaped byte",
         "windows-932",
         u"\uF780\u3042",
         "\x80\x82\xA0",
         {0, 1, 3}},
    };
    for (const auto& row : rows) {
        const CodePage page(row.codePage);
        std::vector<std::int32_t> offsets;
        EXPECT_EQ(page.FromUnicode(QString::fromStdU16String(row.text), &offsets), row.bytes) << row.what;
        EXPECT_EQ(offsets, row.offsets) << row.what;
    }
}

TEST(CodePage, EveryByteSurvivesARoundTripInEveryCodePageOfTheTable) {
    const std::string bytes = allBytes();
    for (int charset :
         {0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255}) {
        const CodePage page(charset);
        // A lead byte of a double-byte page is incomplete in both runs, so it survives only if it
        // is escaped as a single byte.
        for (int b = 0; b < 256; ++b) {
            // Alone, and cut short by a line feed, which is no trail byte of any page.
            for (const std::string& run : {std::string(1, bytes[b]), std::string(1, bytes[b]) + "\n"})
                EXPECT_EQ(page.FromUnicode(page.ToUnicode(run)), run) << page.Name() << " byte " << b;
        }
        // Single-byte pages keep any run; double-byte pages map a few defined pairs one way only.
        if (page.ToUnicode(bytes).size() == 256) {
            // A size of 256 means that no two bytes merged into one character. UTF-8 gets here
            // too, because in ascending order no lead byte is followed by a continuation byte.
            EXPECT_EQ(page.FromUnicode(page.ToUnicode(bytes)), bytes) << page.Name();
        }
    }
}

TEST(CodePage, AsciiTransparencyIsMeasuredNotAssumed) {
    EXPECT_TRUE(CodePage(0).IsAsciiTransparent());
    EXPECT_TRUE(CodePage(std::string("UTF-8")).IsAsciiTransparent());
    // The OEM page swaps three control codes, so ASCII shortcuts must not be taken for it.
    EXPECT_FALSE(CodePage(255).IsAsciiTransparent());
}

TEST(CodePage, AnUnknownConverterNameFallsBackToWindows1252) {
    // Name() reports the page really in use, not the name that was asked for.
    EXPECT_EQ(CodePage(std::string("no-such-page")).Name(), "windows-1252");
}

} // namespace
