/*
 * Checks how a spooled message is read: the icon number from its first line, then the From,
 * Subject and To values up to the first empty line. A table run in one loop holds the rules for
 * message texts kept in memory. Two further tests cover a first line that is no number and reading
 * by message number from a folder.
 */
#include "app/spool/message_headers.h"

#include "platform/core/inout_error.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* catches;
    std::string file;
    MessageHeaders expected;
};

// Expected values stand in the order icon number, From, Subject, To. In the row with LF alone, no
// CR LF comes before the one after "body", so all the text from "a" to "body" is From's value and
// To stays empty. In the row beyond the limit, five of the x's are dropped, and To must still be
// found on the line after them.
const std::vector<Case> Cases = {
    {"full header block",
     "3\r\nFrom: a@x\r\nSubject: Hi\r\nTo: b@y\r\n\r\nbody\r\n",
     {3, "a@x", "Hi", "b@y"}},
    {"negative icon number", "-1\r\nFrom: a\r\n\r\n", {-1, "a", "", ""}},
    {"rest of the icon line skipped", "2 From: x\r\nFrom: a\r\n", {2, "a", "", ""}},
    {"later line of a kind wins", "1\r\nFrom: a\r\nFrom: b\r\n\r\n", {1, "b", "", ""}},
    {"name in upper case does not count", "1\r\nFROM: a\r\n\r\n", {1, "", "", ""}},
    {"name without its space does not count", "1\r\nFrom:a\r\nSubject:s\r\nTo:t\r\n", {1, "", "", ""}},
    {"name not at the first character does not count", "1\r\n From: a\r\n\r\n", {1, "", "", ""}},
    {"Reply-To is no To", "1\r\nReply-To: x\r\n\r\n", {1, "", "", ""}},
    {"value untrimmed", "1\r\nSubject:   a b  \r\n\r\n", {1, "", "  a b  ", ""}},
    {"continuation line ignored", "1\r\nSubject: first\r\n\tsecond\r\n\r\n", {1, "", "first", ""}},
    {"body lines are no headers", "1\r\nFrom: a\r\n\r\nFrom: b\r\nTo: c\r\n", {1, "a", "", ""}},
    {"empty line right after the icon line", "1\r\n\r\nFrom: a\r\n", {1, "", "", ""}},
    {"no empty line: scanned to the end", "1\r\nSubject: s\r\nbody\r\nTo: t", {1, "", "s", "t"}},
    {"LF alone is no line end", "1\r\nFrom: a\nTo: b\n\nbody\r\n", {1, "a\nTo: b\n\nbody", "", ""}},
    {"no header lines", "-1\r\n", {-1, "", "", ""}},
    {"empty file", "", {0, "", "", ""}},
    {"each value decoded",
     "1\r\nFrom: =?ISO-8859-1?Q?J=F6rg?= <j@x>\r\nSubject: =?windows-1250?B?QUJD?=\r\nTo: "
     "=?iso-8859-1?q?=E9?=\r\n",
     {1, "J\xF6rg <j@x>", "ABC", "\xE9"}},
    {"a line beyond the limit is cut and the next line still read",
     "1\r\nSubject: " + std::string(HeaderValueLimit + 5, 'x') + "\r\nTo: t\r\n\r\n",
     {1, "", std::string(HeaderValueLimit, 'x'), "t"}},
};

TEST(ReadMessageHeaders, Cases) {
    for (const Case& c : Cases) {
        // The trace names the row in each failure, and the checks below do not stop the loop, so
        // one run shows every row that fails.
        SCOPED_TRACE(c.catches);
        platform::TextReader message(c.file, "email1.msg");
        const MessageHeaders headers = ReadMessageHeaders(message);
        EXPECT_EQ(headers.iconNumber, c.expected.iconNumber);
        EXPECT_EQ(headers.from, c.expected.from);
        EXPECT_EQ(headers.subject, c.expected.subject);
        EXPECT_EQ(headers.to, c.expected.to);
    }
}

TEST(ReadMessageHeaders, IconLineThatIsNoNumberRaisesTheNumberError) {
    platform::TextReader message("From: a\r\n\r\n", "/spool/email7.msg");
    try {
        ReadMessageHeaders(message);
        // Without this line the test would pass when nothing is thrown, as the checks of code and
        // path run only in the handler.
        FAIL() << "no error raised";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.code(), platform::InOutError::InvalidNumericFormat);
        EXPECT_EQ(error.path(), "/spool/email7.msg");
    }
}

} // namespace

namespace {

TEST(ReadSpooledMessageHeaders, MissingNumberGivesNothingAndAFileGivesItsHeaders) {
    TempFolder folder;
    WriteBytes(folder.file("email2.msg"), "4\r\nSubject: s\r\n\r\n");
    // Only message 2 exists, so asking for 1 must give an empty optional and no exception.
    EXPECT_FALSE(ReadSpooledMessageHeaders(folder.path(), 1).has_value());
    const std::optional<MessageHeaders> headers = ReadSpooledMessageHeaders(folder.path(), 2);
    // This check has to end the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(headers.has_value());
    EXPECT_EQ(headers->iconNumber, 4);
    EXPECT_EQ(headers->subject, "s");
}

} // namespace
