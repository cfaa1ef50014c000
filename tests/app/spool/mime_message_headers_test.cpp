/*
 * Checks the reading of a spooled message's headers by the looser rules of mail: names in any
 * letter case, folded lines joined, the first field of a name kept. Values come out as UTF-8, with
 * raw 8-bit bytes read in the charset that the caller passes. The other tests cover the length
 * limit and the icon number.
 */
#include "app/spool/mime_message_headers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ScanCase {
    const char* catches;
    std::string file;
    const char* from;
    const char* subject;
    const char* to;
};

// In the folded encoded subject, the white space between the two encoded words is dropped, and the
// space before "au" comes from the "_". The raw 8-bit literal is split before "d" because a hex
// escape takes in every hex digit after it, and "d" is one.
const ScanCase cases[] = {
    {"names in any letter case", "1\r\nFROM: a@x\r\nsubject: s\r\nto: b@y\r\n\r\n", "a@x", "s", "b@y"},
    {"the first field of a name counts", "1\r\nSubject: first\r\nSubject: second\r\n\r\n", "", "first", ""},
    {"continuation lines joined", "1\r\nSubject: a long\r\n\tsubject\r\nTo: b@y\r\n\r\n", "",
     "a long\tsubject", "b@y"},
    {"a continuation after another field joins that one",
     "1\r\nX-A: 1\r\n Subject: no\r\nSubject: yes\r\n\r\n", "", "yes", ""},
    {"no space after the colon", "1\r\nFrom:a@x\r\n\r\n", "a@x", "", ""},
    {"white space before the colon", "1\r\nSubject : s\r\n\r\n", "", "s", ""},
    {"a folded encoded subject", "1\r\nSubject: =?UTF-8?Q?caf=C3=A9?=\r\n =?UTF-8?Q?_au_lait?=\r\n\r\n", "",
     "café au lait", ""},
    {"body lines are no headers", "1\r\nFrom: a@x\r\n\r\nSubject: body\r\n", "a@x", "", ""},
    {"raw 8-bit in the fallback charset",
     "1\r\nSubject: \xA3\xF3"
     "d\x9F\r\n\r\n",
     "", "Łódź", ""},
};

TEST(ReadMimeMessageHeaders, ScansTheHeaderBlockAsMailReadersDo) {
    for (const ScanCase& c : cases) {
        platform::TextReader message(c.file, "email1.msg");
        const MessageHeaders headers = ReadMimeMessageHeaders(message, "windows-1250");
        EXPECT_EQ(headers.from, c.from) << c.catches;
        EXPECT_EQ(headers.subject, c.subject) << c.catches;
        EXPECT_EQ(headers.to, c.to) << c.catches;
    }
}

TEST(ReadMimeMessageHeaders, CutsAValueAtTheLimitBeforeDecoding) {
    // An encoded word that starts inside the limit but ends beyond it is cut, so stays undecoded.
    const std::string filler(HeaderValueLimit - 10, 'x');
    // The filler leaves 10 bytes below the limit, which the joined line fills with its leading
    // space and "=?UTF-8?Q".
    const std::string file = "1\r\nSubject:" + filler + "\r\n =?UTF-8?Q?abcdef?=\r\n\r\n";
    platform::TextReader message(file, "email1.msg");
    const MessageHeaders headers = ReadMimeMessageHeaders(message, "windows-1252");
    // Must end the test on failure, since substr throws if the value is shorter than the filler.
    ASSERT_EQ(headers.subject.size(), HeaderValueLimit);
    EXPECT_EQ(headers.subject.substr(filler.size()), " =?UTF-8?Q");
}

TEST(ReadMimeMessageHeaders, TakesTheIconNumber) {
    platform::TextReader message("7 rest\r\nFrom: a@x\r\n\r\n", "email1.msg");
    EXPECT_EQ(ReadMimeMessageHeaders(message, "windows-1252").iconNumber, 7);
}

} // namespace
