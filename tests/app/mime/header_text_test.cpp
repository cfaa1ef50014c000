/*
 * Runs single header values through DecodeHeaderText and compares the Unicode text, written as
 * UTF-8. The rows cover encoded words in many charsets, raw 8-bit bytes, folded values and address
 * lists. The kind decides whether a value is treated as free text or as addresses, and the
 * fallback charset matters for raw bytes that are not UTF-8.
 */
#include "app/mime/header_text.h"

#include <gtest/gtest.h>

namespace {

// One call and its result: value, kind and fallback are the arguments in the order of the call.
struct HeaderCase {
    const char* catches;
    const char* value;
    mime::HeaderKind kind;
    // Used where the value names no charset itself: the bytes A3 F3 64 9F read as windows-1250
    // give "Łódź", while the raw UTF-8 row stays "Café" although its fallback is windows-1250 too.
    const char* fallback;
    const char* decoded;
};

using mime::HeaderKind;

// The raw 8-bit value is split into two literals because a hex escape takes every hex digit that
// follows, so "\xF3d" would be read as one escape. In the glued word, "9g==" is the single byte
// F6, which is "ö" in ISO-8859-1. Address rows expect the list written out anew, which is why
// quotes vanish around "John Doe" but stay around "Doe, John", where the comma would otherwise
// separate two addresses.
const HeaderCase headerCases[] = {
    {"UTF-8 B word", "=?UTF-8?B?5pel5pys6Kqe?=", HeaderKind::Text, "windows-1252", "日本語"},
    {"UTF-8 Q word kept by the other mode", "=?UTF-8?Q?abc?=", HeaderKind::Text, "windows-1252", "abc"},
    {"KOI8-R", "=?koi8-r?B?8NLJ18XU?=", HeaderKind::Text, "windows-1252", "Привет"},
    {"GB2312", "=?gb2312?B?1tDOxA==?=", HeaderKind::Text, "windows-1252", "中文"},
    {"Big5", "=?big5?B?pKSk5Q==?=", HeaderKind::Text, "windows-1252", "中文"},
    {"EUC-KR", "=?euc-kr?B?x9Gxub7u?=", HeaderKind::Text, "windows-1252", "한국어"},
    {"ISO-8859-2 through its own charset, not the font's", "=?iso-8859-2?Q?=A3=F3d=BC?=", HeaderKind::Text,
     "windows-1252", "Łódź"},
    {"windows-1251", "=?windows-1251?Q?=CF=F0=E8=E2=E5=F2?=", HeaderKind::Text, "windows-1252", "Привет"},
    {"underscore is a space", "=?ISO-8859-1?Q?a_b?=", HeaderKind::Text, "windows-1252", "a b"},
    {"lower-case hex digits", "=?ISO-8859-1?Q?caf=e9?=", HeaderKind::Text, "windows-1252", "café"},
    {"no space kept between two words", "=?UTF-8?Q?x?= =?UTF-8?Q?y?=", HeaderKind::Text, "windows-1252",
     "xy"},
    {"folded value joined", "Re: a long\r\n subject", HeaderKind::Text, "windows-1252", "Re: a long subject"},
    {"word glued to text (GMime's workaround)", "David H=?ISO-8859-1?B?9g==?=hn", HeaderKind::Text,
     "windows-1252", "David Höhn"},
    {"raw UTF-8 kept", "Caf\xC3\xA9", HeaderKind::Text, "windows-1250", "Café"},
    {"raw 8-bit read in the fallback charset",
     "\xA3\xF3"
     "d\x9F",
     HeaderKind::Text, "windows-1250", "Łódź"},
    {"broken word left as it stands", "=?ISO-8859-1?X?abc?=", HeaderKind::Text, "windows-1252",
     "=?ISO-8859-1?X?abc?="},
    {"an encoded line break shows as a space", "=?UTF-8?Q?a=0Ab?=", HeaderKind::Text, "windows-1252", "a b"},
    {"address name decoded", "=?UTF-8?Q?J=C3=B6rg?= <j@example.org>", HeaderKind::Addresses, "windows-1252",
     "Jörg <j@example.org>"},
    {"address list with quotes where needed", "\"Doe, John\" <j@x.org>, a@y.org", HeaderKind::Addresses,
     "windows-1252", "\"Doe, John\" <j@x.org>, a@y.org"},
    {"quotes dropped where not needed", "\"John Doe\" <j@x.org>", HeaderKind::Addresses, "windows-1252",
     "John Doe <j@x.org>"},
    {"a name alone in an encoded word, no address, shows as text",
     "=?koi8-r?B?8NLJ18XU?=", HeaderKind::Addresses, "windows-1252", "Привет"},
    {"a local user without a domain", "root", HeaderKind::Addresses, "windows-1252", "root"},
    {"a group with its members", "Team: a@x.org, \"Doe, J\" <j@y.org>;", HeaderKind::Addresses,
     "windows-1252", "Team: a@x.org, \"Doe, J\" <j@y.org>;"},
    {"no address at all shows the text", "undisclosed-recipients:;", HeaderKind::Addresses, "windows-1252",
     "undisclosed-recipients: ;"},
    {"empty value", "", HeaderKind::Addresses, "windows-1252", ""},
};

TEST(DecodeHeaderText, GivesTheUnicodeTextOfRealHeaders) {
    // A failed row prints its description and the loop goes on, so one run shows all the rows that
    // broke.
    for (const HeaderCase& c : headerCases)
        EXPECT_EQ(mime::DecodeHeaderText(c.value, c.kind, c.fallback), c.decoded) << c.catches;
}

} // namespace
