/*
 * Checks the decoder of encoded words in header values at two levels. The table runs whole values
 * through DecodeHeaderValue, which goes on decoding until no word is left, and compares the bytes
 * that come out. The last test calls DecodeHeaderWord step by step, feeding each result back in,
 * to show that one call decodes one word and reports through its flag whether it did. The rows pin
 * odd results on purpose, such as text decoded beyond the end of a word, so a changed row means
 * changed behaviour.
 */
#include "app/headers/header_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The value and the expected text are std::string because some rows hold 0x00 bytes: "a\0b"s is
// three bytes long, while a plain character pointer would end after the "a".
struct Case {
    const char* catches;
    std::string value;
    std::string expected;
};

// Two rows traced: "=3D41" first becomes "=41", and that new escape then gives "A". In "*UJD" the
// first character has no value, so the byte built from characters one and two is lost, while the
// other two pairs still give "BC".
const std::vector<Case> Cases = {
    // Worked examples.
    {"lower-case q and charset name", "=?iso-8859-1?q?Caf=E9?=", "Caf\xE9"},
    {"B word between plain text", "Re: =?ISO-8859-2?B?QUJD?= x", "Re: ABC x"},
    {"escaped equals sign", "=?ISO-8859-1?Q?1+1=3D2?=", "1+1=2"},
    {"underscore is not a space", "=?ISO-8859-1?Q?a_b?=", "a_b"},
    {"space between two words stays", "=?windows-1250?Q?x?= =?windows-1250?Q?y?=", "x y"},
    {"lower-case hex digits are no escape", "=?ISO-8859-1?Q?caf=e9?=", "caf=e9"},
    {"decoded equals sign is decoded again", "=?ISO-8859-1?Q?=3D41?=", "A"},
    {"B group with padding", "=?ISO-8859-1?B?RA==?=", "D"},
    {"B word without ?= keeps its data", "=?ISO-8859-1?B?QUJD", "QUJD"},
    {"encoding letter other than Q or B", "=?ISO-8859-1?X?abc?=", "=?ISO-8859-1?X?abc?="},
    {"UTF-8 is no marker", "=?UTF-8?Q?abc?=", "=?UTF-8?Q?abc?="},
    {"plain text", "plain text", "plain text"},

    // Markers.
    {"8859 marker", "=?8859-1?Q?a?=", "a"},
    {"name that only starts like a marker", "=?8850?Q?a=41?=", "=?8850?Q?a=41?="},
    {"unknown marker in lower case", "=?unknown-8bit?Q?a?=", "a"},
    {"WIND marker in mixed case", "=?Windows-1250?B?QUJD?=", "ABC"},
    {"marker checked at every =? start", "=?=?ISO-8859-1?Q?a?=", "=?a"},
    {"unrecognised word before a marker stays", "=?UTF-8?Q?a?= =?ISO-8859-1?Q?b?=", "=?UTF-8?Q?a?= b"},
    {"marker without any ?", "x =?ISO", "x =?ISO"},
    {"marker at the very end", "x =?ISO-8859-1?", "x =?ISO-8859-1?"},
    {"letter at the very end decodes to nothing", "x =?ISO?Q", "x "},
    {"character after the letter dropped whatever it is", "=?ISO-8859-1?QXab?=", "ab"},
    {"leftmost word with a bad letter stops the words after it",
     "=?ISO-8859-1?X?a?= =?ISO-8859-1?Q?b?=", "=?ISO-8859-1?X?a?= =?ISO-8859-1?Q?b?="},

    // Q decoding.
    {"decoding stops at the first = without two digits", "=?ISO-8859-1?Q?a=ZZ=41?=", "a=ZZ=41"},
    {"only the first ?= is dropped", "=?ISO-8859-1?Q?a?=b?=", "ab?="},
    {"escape after the word is decoded too", "=?ISO-8859-1?Q?x?=41 y", "x?A y"},
    {"escape needs one more character after it", "=?ISO-8859-1?Q?x=41", "x=41"},
    {"escape followed by one more character", "=?ISO-8859-1?Q?x=41y", "xAy"},
    {"decoded 0x00 stays", "=?ISO-8859-1?Q?a=00b?=", "a\0b"s},
    {"decoded word holding a word is decoded next", "=?ISO-8859-1?Q?=3D?ISO-8859-1?Q?y?=", "y"},

    // B decoding.
    {"B data of several groups, padded", "Re: =?windows-1250?B?SGVsbG8gV29ybGQ=?=", "Re: Hello World"},
    {"B data of two whole groups", "=?ISO-8859-1?B?QUJDREVG?=", "ABCDEF"},
    {"top values of the alphabet", "=?ISO-8859-1?B?//8=?=", "\xFF\xFF"},
    {"incomplete last group ignored", "=?ISO-8859-1?B?QUJDRA?=", "ABC"},
    {"group of value 0 gives 0x00 bytes", "=?ISO-8859-1?B?AAAA?=", "\0\0\0"s},
    {"bad first character drops only the first byte", "=?ISO-8859-1?B?*UJD?=", "BC"},
    {"bad third character drops the last two bytes", "=?ISO-8859-1?B?QU*D?=", "A"},
    {"text after the B word stays", "=?ISO-8859-1?B?QUJD?= =?=", "ABC =?="},
};

TEST(DecodeHeaderValue, Cases) {
    // The trace names the failing row, and EXPECT lets the rows after it run.
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(DecodeHeaderValue(c.value), c.expected);
    }
}

TEST(DecodeHeaderWord, DecodesOneWordPerCallFromTheLeft) {
    DecodedHeaderWord word = DecodeHeaderWord("=?ISO-8859-1?Q?a?= =?windows-1252?Q?b?=");
    EXPECT_TRUE(word.changed);
    EXPECT_EQ(word.text, "a =?windows-1252?Q?b?=");

    // The input is the previous result, so this call finds the second word as the leftmost one.
    word = DecodeHeaderWord(word.text);
    EXPECT_TRUE(word.changed);
    EXPECT_EQ(word.text, "a b");

    // With no word left the flag must be clear and the text unchanged, which is what ends a
    // caller's loop.
    word = DecodeHeaderWord(word.text);
    EXPECT_FALSE(word.changed);
    EXPECT_EQ(word.text, "a b");
}

} // namespace
