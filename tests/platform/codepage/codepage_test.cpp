/*
 * Tests the conversion between code page bytes and UTF-16 text, and the choice of a code page by
 * character set number, locale or name. Bytes that a page cannot give back from a character appear
 * in the text as escapes, one unit for each byte, which the way back turns into the same bytes.
 * Both directions can report offsets, one for each UTF-16 unit and a closing one, and the
 * round-trip tests that ask for them demand the same list from both. Tests that depend on the
 * locale change LC_ALL for the whole process and put it back at their end.
 */
#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

using platform::CodePage;

namespace {

// The escape of a byte that the code page does not give back: a lone low surrogate, which a
// string literal cannot hold.
std::u16string esc(int byte) {
    return std::u16string(1, static_cast<char16_t>(platform::EscapeBase + byte));
}

// The size is given to the constructor, so the zero byte is an ordinary member and the string does
// not end at it.
std::string allBytes() {
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = static_cast<char>(b);
    return bytes;
}

TEST(CodePageNameOfCharset, FollowsTheCharacterSetTable) {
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
    // The numbers 3 and -1 have no code page of their own and must give windows-1252.
    for (const auto& row : rows)
        EXPECT_EQ(platform::CodePageNameOfCharset(row.charset), row.name) << row.charset;
}

TEST(LocaleCodePageName, TheCLocaleCountsAsUtf8) {
    const char* saved = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards saved only
    // tells whether the variable was set at all, so an unset LC_ALL is unset again and not left
    // empty.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(platform::LocaleCodePageName(), "UTF-8");
    // Character set 1 stands for the locale's code page, so it must give the same name.
    EXPECT_EQ(platform::CodePageNameOfCharset(1), "UTF-8");
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(CodePageNameInUse, IsTheNameOfTheCodePageThatTheCharacterSetOpens) {
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    // Johab is missing from Debian's ICU data; the locale's code page follows the environment.
    for (const char* locale : {"C", "en_US.ISO-8859-1"}) {
        // The second pass changes the locale within one process, so an answer for character set 1
        // kept from the first pass would fail here.
        setenv("LC_ALL", locale, 1);
        for (const int charset : {0, 1, 128, 130, 255}) {
            // The name of the page really opened serves as reference, so a page that the converter
            // library lacks is compared by its fallback.
            const std::string opened = CodePage(charset).Name();
            EXPECT_EQ(platform::CodePageNameInUse(charset), opened) << charset << " in " << locale;
            // A repeated question must not change the answer, whether or not it was remembered.
            EXPECT_EQ(platform::CodePageNameInUse(charset), opened)
                << charset << " in " << locale << ", again";
        }
    }
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(CodePage, ConvertsBytesWithTheOffsetOfEveryCharacter) {
    const struct {
        const char* what;
        std::string codePage;
        std::string bytes;
        std::u16string text;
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
         u"a" + esc(0xFF) + u"b",
         {0, 1, 2, 3}},
        {"UTF-8 sequence cut by the end of the text", "UTF-8", "a\xC3", u"a" + esc(0xC3), {0, 1, 2}},
        {"UTF-8 sequence cut by an ASCII byte",
         "UTF-8",
         "\xE2\x82"
         "A",
         esc(0xE2) + esc(0x82) + u"A",
         {0, 1, 2, 3}},
        {"Shift-JIS double-byte character", "windows-932", "\x82\xA0x", u"\u3042x", {0, 2, 3}},
        {"Shift-JIS byte that is no lead byte",
         "windows-932",
         "\x80"
         "A",
         esc(0x80) + u"A",
         {0, 1, 2}},
        {"Shift-JIS lead byte with a trail byte it cannot take",
         "windows-932",
         "\x81 ",
         esc(0x81) + u" ",
         {0, 1, 2}},
        {"Shift-JIS lead byte at the end", "windows-932", "x\x82", u"x" + esc(0x82), {0, 1, 2}},
    };
    // An offset is the byte position where a unit's character starts. In the UTF-8 row with the
    // bytes 61 C3 A9 62, the units start at 0, 1 and 3, and the closing entry is 4. On the way
    // back the same numbers are the positions at which the bytes of each unit are written, so one
    // expected list serves both directions.
    for (const auto& row : rows) {
        const CodePage page(row.codePage);
        std::vector<std::int32_t> offsets;
        const QString text = page.ToUnicode(row.bytes, &offsets);
        EXPECT_EQ(text.toStdU16String(), row.text) << row.what;
        EXPECT_EQ(offsets, row.offsets) << row.what;
        std::vector<std::int32_t> back;
        EXPECT_EQ(page.FromUnicode(text, &back), row.bytes) << row.what;
        EXPECT_EQ(back, row.offsets) << row.what;
    }
}

// Only the way from text to bytes is checked, since a question mark does not tell which character
// it replaced. Offsets count the bytes written: an emoji before b gives 0, 0, 1, 2, because both
// halves point at the one question mark.
TEST(CodePage, WritesWhatItCannotEncodeAsQuestionMark) {
    const struct {
        const char* what;
        std::string codePage;
        std::u16string text;
        // The row that escapes byte 0 builds this string with an explicit length, as a plain
        // literal would end at the zero.
        std::string bytes;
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
         esc(0x81) + esc(0x00),
         std::string("\x81\0", 2),
         {0, 1, 2}},
        {"double-byte character after an escaped byte",
         "windows-932",
         esc(0x80) + u"\u3042",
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

TEST(CodePage, EveryByteStringSurvivesARoundTripInEveryCodePageOfTheTable) {
    const std::string bytes = allBytes();
    // Every lead byte before every trail byte, so that each pair of a double-byte page is met,
    // the pairs it maps one way only among them.
    std::string pairs;
    // Gives 128 times 256 pairs, 65536 bytes in all.
    for (int lead = 0x80; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            pairs += static_cast<char>(lead);
            pairs += static_cast<char>(trail);
        }
    }
    std::string scrambled;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The unsigned
    // product wraps at 32 bits by definition.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 23 to 30, because the low bits of such a generator repeat after short
        // periods.
        scrambled += static_cast<char>(seed >> 23);
    }
    for (int charset :
         {0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255}) {
        const CodePage page(charset);
        for (int b = 0; b < 256; ++b) {
            // Alone, and cut short by a line feed, which is no trail byte of any page.
            for (const std::string& run : {std::string(1, bytes[b]), std::string(1, bytes[b]) + "\n"})
                EXPECT_EQ(page.FromUnicode(page.ToUnicode(run)), run) << page.Name() << " byte " << b;
        }
        for (const std::string* whole : std::array<const std::string*, 3>{&bytes, &pairs, &scrambled}) {
            std::vector<std::int32_t> offsets;
            const QString text = page.ToUnicode(*whole, &offsets);
            std::vector<std::int32_t> back;
            EXPECT_EQ(page.FromUnicode(text, &back), *whole) << page.Name();
            // Equal bytes alone would not show that the two directions divide them into characters
            // at the same places.
            EXPECT_EQ(back, offsets) << page.Name();
        }
    }
}

TEST(CodePage, Big5PairsInThePrivateUseAreaAreCharactersNotEscapes) {
    // Two pairs that windows-950 maps into the private use area, around a quoted line.
    const std::string bytes("\xC6\xF0 >quoted\r\n\xC7\xC8x");
    const CodePage page(136);
    std::vector<std::int32_t> offsets;
    const QString text = page.ToUnicode(bytes, &offsets);
    // Stops the test here on a wrong length, since text[0] below needs a character to be there.
    // Two pairs, the ten characters between them and the x make 13 units.
    ASSERT_EQ(text.size(), 13);
    // The bounds are those of the private use area, which begins right after the surrogates, so an
    // escape would fall below it.
    EXPECT_GE(text[0].unicode(), 0xE000);
    EXPECT_LE(text[0].unicode(), 0xF8FF);
    // The first pair covers bytes 0 and 1, so the space starts at 2; the second pair starts at 12,
    // the x at 14, and the text ends at 15.
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}));
    std::vector<std::int32_t> back;
    EXPECT_EQ(page.FromUnicode(text, &back), bytes);
    EXPECT_EQ(back, offsets);
}

// Such a pair decodes to a character that encodes to different bytes. Giving that character would
// lose the original pair, so both bytes must come out as escapes: 87 90 becomes two units.
TEST(CodePage, APairMappedOneWayIsKeptAsItsBytes) {
    const struct {
        const char* what;
        std::string codePage;
        std::string bytes;
    } rows[] = {
        {"NEC row 13 of windows-932, written back as its JIS twin", "windows-932", "\x87\x90"},
        {"box drawing of windows-950, written back from row F9", "windows-950", "\xA2\xA4"},
    };
    for (const auto& row : rows) {
        const CodePage page(row.codePage);
        // The cast to unsigned char matters where char is signed: there the byte 87 would be
        // negative and esc would give a unit below its base.
        EXPECT_EQ(page.ToUnicode(row.bytes).toStdU16String(),
                  esc(static_cast<unsigned char>(row.bytes[0])) +
                      esc(static_cast<unsigned char>(row.bytes[1])))
            << row.what;
        EXPECT_EQ(page.FromUnicode(page.ToUnicode(row.bytes)), row.bytes) << row.what;
    }
}

TEST(CodePage, ALowSurrogateThatEndsAPairIsNoEscape) {
    // U+10000 is D800 DC00 in UTF-16: its second half lies in the escape range.
    const CodePage page(std::string("UTF-8"));
    // The first four bytes encode U+10000 and the fifth is a stray continuation byte. The text is
    // thus D800 DC00 and an escape: the first low surrogate belongs to the pair, the next one has
    // no high surrogate before it and goes back as the byte 80.
    const std::string bytes("\xF0\x90\x80\x80\x80");
    const QString text = page.ToUnicode(bytes);
    EXPECT_EQ(text.toStdU16String(), std::u16string(u"\U00010000") + esc(0x80));
    EXPECT_EQ(page.FromUnicode(text), bytes);
}

TEST(CodePage, AsciiTransparencyIsMeasuredNotAssumed) {
    EXPECT_TRUE(CodePage(0).IsAsciiTransparent());
    EXPECT_TRUE(CodePage(std::string("UTF-8")).IsAsciiTransparent());
    // The OEM page swaps three control codes, so ASCII shortcuts must not be taken for it.
    EXPECT_FALSE(CodePage(255).IsAsciiTransparent());
}

TEST(CodePage, AnUnknownConverterNameFallsBackToWindows1252) {
    // Name gives the page in use and not the name asked for, which the CodePageNameInUse test
    // relies on.
    EXPECT_EQ(CodePage(std::string("no-such-page")).Name(), "windows-1252");
}

} // namespace
