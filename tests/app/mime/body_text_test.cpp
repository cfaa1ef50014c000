/*
 * Gives raw messages, headers included, to DisplayableBodyText and compares the UTF-8 text meant
 * for the reader. The table covers charsets, transfer encodings, the choice among several parts
 * and the attachment lines, while the later tests cover long text, messages read only in part and
 * input that is no message. All of them go through bodyOf, which fixes the charset argument. An
 * absent result and an empty text are different answers, and both are tested.
 */
#include "app/mime/body_text.h"
#include "app/mime/text_cut.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Only the test of a partly read message passes an end of its own; the others stand for messages
// read in full.
std::optional<std::string> bodyOf(const std::string& message,
                                  mime::MessageEnd end = mime::MessageEnd::Whole) {
    return mime::DisplayableBodyText(message, "windows-1252", end);
}

// Both texts are plain character pointers, so a row cannot hold a 0x00 byte.
struct BodyCase {
    const char* catches;
    const char* message;
    const char* shown;
};

// Expected text uses CR LF throughout, also where the message has only LF. Attachment sizes count
// decoded bytes: "JVBERi0xLjQ=" is 12 characters of base64 with one pad, so 9 - 1 = 8 bytes, and
// "secret" is 6 because the line break before a boundary belongs to the boundary.
const BodyCase bodyCases[] = {
    {"plain text without MIME headers", "Subject: x\r\n\r\nline 1\r\n> quoted\r\n", "line 1\r\n> quoted\r\n"},
    {"quoted-printable in its charset",
     "Content-Type: text/plain; charset=iso-8859-2\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
     "=A3=F3d=BC soft=\r\nbreak\r\n",
     "Łódź softbreak\r\n"},
    {"base64 UTF-8",
     "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n5pel5pys\r\n",
     "日本\r\n"},
    {"a byte that is no UTF-8 in text that says UTF-8, past a run of ASCII, becomes U+FFFD",
     "Content-Type: text/plain; charset=utf8\r\n\r\nabcdefgh\xFFij \xC3\xA9\r\n",
     "abcdefgh\uFFFDij \u00E9\r\n"},
    {"8-bit text that says ASCII is read as UTF-8",
     "Content-Type: text/plain; charset=us-ascii\r\n\r\nCaf\xC3\xA9\r\n", "Café\r\n"},
    {"LF line ends as well as CR LF", "Subject: x\n\na\nb\n", "a\r\nb\r\n"},
    {"the plain alternative, not the HTML one",
     "Content-Type: multipart/alternative; boundary=B\r\n\r\n--B\r\nContent-Type: "
     "text/html\r\n\r\n<p>html</p>\r\n"
     "--B\r\nContent-Type: text/plain\r\n\r\nplain\r\n--B--\r\n",
     "plain\r\n"},
    {"HTML only, as text",
     "Content-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>Hello &amp; welcome</p><p>Bye<br>now</p>"
     "<script>x()</script></body></html>\r\n",
     "Hello & welcome\r\n\r\nBye\r\nnow\r\n"},
    {"attachments listed after the text, one line each, content never shown",
     "Content-Type: multipart/mixed; boundary=B\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\nsee "
     "attached\r\n"
     "--B\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=report.pdf\r\n"
     "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQ=\r\n"
     "--B\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; "
     "filename=\"notes.txt\"\r\n\r\nsecret\r\n"
     "--B--\r\n",
     "see attached\r\n\r\nAttachment: report.pdf (application/pdf, 8 bytes)\r\n"
     "Attachment: notes.txt (text/plain, 6 bytes)\r\n"},
    {"an RFC 2231 name decoded",
     "Content-Type: multipart/mixed; boundary=B\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\nx\r\n"
     "--B\r\nContent-Type: image/png\r\nContent-Disposition: attachment; "
     "filename*=UTF-8''%C5%81%C3%B3d%C5%BA.png\r\n"
     "\r\nab\r\n--B--\r\n",
     "x\r\n\r\nAttachment: Łódź.png (image/png, 2 bytes)\r\n"},
    {"an attachment name shows its characters in stored order",
     "Content-Type: multipart/mixed; boundary=B\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\nx\r\n"
     "--B\r\nContent-Type: application/octet-stream\r\n"
     "Content-Disposition: attachment; filename*=UTF-8''Invoice%E2%80%AEgpj.exe\r\n\r\nMZ\r\n--B--\r\n",
     "x\r\n\r\nAttachment: Invoicegpj.exe (application/octet-stream, 2 bytes)\r\n"},
    {"in a related part only its root is the body",
     "Content-Type: multipart/related; boundary=B\r\n\r\n--B\r\nContent-Type: "
     "text/html\r\n\r\n<p>root</p>\r\n"
     "--B\r\nContent-Type: text/plain\r\n\r\nnot the body\r\n--B--\r\n",
     "root\r\n\r\nAttachment: (no name) (text/plain, 12 bytes)\r\n"},
    {"a message with no body", "Subject: x\r\n\r\n", ""},
};

TEST(DisplayableBodyText, ShowsTheTextPartAndListsAttachments) {
    for (const BodyCase& c : bodyCases) {
        const std::optional<std::string> shown = bodyOf(c.message);
        // Stops the test before an absent result is dereferenced. The last row passes here with an
        // empty text, since a message without a body still has a result.
        ASSERT_TRUE(shown) << c.catches;
        EXPECT_EQ(*shown, c.shown) << c.catches;
    }
}

TEST(DisplayableBodyText, CutsLongTextWithALastLineSayingSo) {
    const std::string line(99, 'x');
    std::string message = "Content-Type: text/plain\r\n\r\n";
    // With a line break counted as one character, 400 lines make 40000 characters, well past the
    // cut.
    for (int i = 0; i < 400; ++i)
        message += line + "\r\n";
    const std::string shown = *bodyOf(message);
    const std::string last = std::string(mime::RestLeftOut) + "\r\n";
    // Guards the subtraction below: with a shorter text the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GT(shown.size(), last.size());
    EXPECT_EQ(shown.substr(shown.size() - last.size()), last);
    // 300 lines of 99 characters and their line breaks make exactly 30000 characters.
    EXPECT_EQ(shown.size(), 300 * (line.size() + 2) + last.size());
}

TEST(DisplayableBodyText, SaysTheRestIsLeftOutOfAMessageReadOnlyInPart) {
    // The text is far below the length limit, so the note can come only from the CutShort
    // argument.
    const std::string shown =
        *bodyOf("Content-Type: text/plain\r\n\r\nfirst part\r\n", mime::MessageEnd::CutShort);
    EXPECT_EQ(shown, "first part\r\n" + std::string(mime::RestLeftOut) + "\r\n");
}

// EXPECT_FALSE on the optional asks whether there is a result at all, so an empty text would fail
// here.
TEST(DisplayableBodyText, GivesNothingForBytesWithoutAMessage) {
    EXPECT_FALSE(bodyOf("// no header at all"));
    EXPECT_FALSE(bodyOf(""));
}

} // namespace
