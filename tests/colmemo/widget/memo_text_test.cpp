// The memo's text in bytes: code pages, line breaks, positions mapped to the toolkit's and back.
#include "tests/colmemo/widget/memo_fixture.h"

#include "colmemo/widget/memo_text_mirror.h"

#include <QTextBlock>
#include <QTextCursor>

#include <random>

namespace {

constexpr int ansi = 0;
constexpr int utf8 = 1; // the locale's code page; the tests run in a UTF-8 locale
constexpr int shiftJis = 128;
constexpr int hangul = 129;
constexpr int gb2312 = 134;
constexpr int big5 = 136;

// "caf" and the escape of the byte E9, which UTF-8 does not define.
QString cafEscaped() {
    // One character stands for one undefined byte, so the byte can be recovered from the document.
    return QStringLiteral("caf") + QChar(static_cast<char16_t>(platform::EscapeBase + 0xE9));
}

class MemoTextTest : public MemoTest {
  protected:
    // The document's characters given again through the toolkit, so that the memo reads its text
    // back from them instead of keeping the bytes it was given.
    void readBackFromDocument() {
        // toPlainText would turn no-break spaces and line separators into plain spaces and
        // newlines, and their bytes would be lost. The raw text keeps them; only the paragraph
        // separators are changed, into the newlines that setPlainText splits at.
        QString raw = memo.document()->toRawText();
        raw.replace(QChar::ParagraphSeparator, QChar(u'\n'));
        memo.setPlainText(raw);
    }
};

TEST_F(MemoTextTest, ByteIndexesMapToTheToolkitsPositionsAndBack) {
    const struct {
        const char* what;
        int charset;
        std::string text;
        // Bytes and positions drift apart at each line break, which is two bytes but one position.
        // In "ab\r\ncd" byte 4 is position 3 and comes back as 4, while byte 3, the line feed,
        // shares position 2 with the carriage return and comes back as 2.
        std::int32_t byte;
        int position;      // in the toolkit's document
        std::int32_t back; // the byte index that position gives
    } rows[] = {
        {"single-byte text", ansi, "ab\r\ncd", 4, 3, 4},
        {"the carriage return stands at the line's end", ansi, "ab\r\ncd", 2, 2, 2},
        {"so does the line feed after it", ansi, "ab\r\ncd", 3, 2, 2},
        {"a byte above ASCII", ansi, "\xE9x", 1, 1, 1},
        {"after a two-byte UTF-8 character", utf8, "\xC3\xA9\r\nx", 4, 2, 4},
        {"inside a two-byte UTF-8 character: the character", utf8, "a\xC3\xA9z", 2, 1, 1},
        {"after a supplementary character, two units", utf8, "\xF0\x9F\x98\x80z", 4, 2, 4},
        {"after an invalid UTF-8 byte", utf8, "\xFFz", 1, 1, 1},
        {"after a Shift-JIS character", shiftJis,
         "\x82\xA0"
         "a\r\n\x82\xA0",
         2, 1, 2},
        {"at the end of Shift-JIS text", shiftJis,
         "\x82\xA0"
         "a\r\n\x82\xA0",
         7, 4, 7},
        {"past the text: its end", ansi, "ab", 9, 2, 2},
        {"the quote after a Big5 pair of the private use area", big5, "\xC6\xF0 >quoted\r\n\xC7\xC8x", 3, 2,
         3},
        {"the last byte after two such pairs", big5, "\xC6\xF0 >quoted\r\n\xC7\xC8x", 14, 11, 14},
    };
    for (const auto& row : rows) {
        memo.SetFontCharset(row.charset);
        memo.SetText(row.text);
        // Each row runs twice: first with the bytes the memo was given, then with bytes it had to
        // work out from the document's characters. Both have to map alike.
        for (const bool readBack : {false, true}) {
            if (readBack) readBackFromDocument();
            memo.SetSelStart(row.byte);
            EXPECT_EQ(memo.textCursor().position(), row.position)
                << row.what << (readBack ? ", read back" : "");
            EXPECT_EQ(memo.SelStart(), row.back) << row.what << (readBack ? ", read back" : "");
        }
    }
    // Text read as UTF-8 whatever the font's character set says maps as UTF-8 does.
    memo.SetFontCharset(ansi);
    memo.SetEncoding(TextEncoding::Utf8);
    for (const auto& row : rows) {
        if (row.charset != utf8) continue;
        memo.SetText(row.text);
        memo.SetSelStart(row.byte);
        EXPECT_EQ(memo.textCursor().position(), row.position) << row.what << ", read as UTF-8";
        EXPECT_EQ(memo.SelStart(), row.back) << row.what << ", read as UTF-8";
    }
    memo.SetEncoding(TextEncoding::FontCharset);
}

TEST_F(MemoTextTest, SelectionsCountBytes) {
    memo.SetFontCharset(utf8);
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
    // and "b" is one.
    memo.SetText("a\xC3\xA9"
                 "b\r\ncd");
    memo.SetSelStart(1);
    memo.SetSelLength(5); // "é", "b" and the line break
    EXPECT_EQ(memo.textCursor().selectedText(), QString::fromUtf16(u"\u00E9b\u2029"));
    EXPECT_EQ(memo.SelStart(), 1);
    EXPECT_EQ(memo.SelLength(), 5);
    EXPECT_EQ(memo.textCursor().position(), 4) << "the caret stands at the selection's end";
}

TEST_F(MemoTextTest, AnyByteStringComesBackFromTheToolkitAsItWas) {
    std::string every;
    // The counter is an int because a char cannot reach 256, and the loop would not end.
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"every byte, lone CR and LF among them", every},
        {"every byte alone on a line",
         [&] {
             std::string lines;
             for (char b : every)
                 lines += std::string(1, b) + "\r\n";
             return lines;
         }()},
        {"every lead byte before every byte",
         [] {
             std::string pairs;
             // 128 lead bytes with 256 followers each make 65536 bytes. Among the followers are CR
             // and LF, so a lead byte also meets a line break where a second byte could stand.
             for (int lead = 0x80; lead < 256; ++lead)
                 for (int trail = 0; trail < 256; ++trail)
                     pairs += {static_cast<char>(lead), static_cast<char>(trail)};
             return pairs;
         }()},
        {"line breaks, empty lines and a last line without one", "a\r\n\r\nb\r\n\r\nc"},
        {"a text that ends with a line break", "a\r\n"},
        {"UTF-8 line and paragraph separators", "x\xE2\x80\xA8y\xE2\x80\xA9z"},
        {"a CR before the CR LF", "a\r\r\nb"},
        {"two-, three- and four-byte UTF-8 characters",
         "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80\r\n> \xC5\x81"},
        {"a supplementary character beside an invalid byte", "\xF0\x9F\x98\x80\xFF\xC3\xA9 >x"},
        {"Big5 pairs that windows-950 maps into the private use area", "\xC6\xF0 >quoted\r\n\xC7\xC8x"},
    };
    for (int charset : {ansi, utf8, shiftJis, hangul, gb2312, big5, 2, 255}) {
        memo.SetFontCharset(charset);
        for (const auto& row : rows) {
            // The first comparison shows that setting the text keeps its bytes. The one after the
            // read back is harder: every byte has to survive the way into characters and out
            // again, even where the character set does not define it.
            memo.SetText(row.text);
            EXPECT_EQ(memo.Text(), row.text) << row.what << ", character set " << charset;
            EXPECT_EQ(memo.Platform().TextLength(), static_cast<std::int32_t>(row.text.size()));
            readBackFromDocument();
            EXPECT_EQ(memo.Text(), row.text) << row.what << ", character set " << charset << ", read back";
        }
    }
    memo.SetFontCharset(ansi);
    memo.SetEncoding(TextEncoding::Utf8);
    for (const auto& row : rows) {
        memo.SetText(row.text);
        EXPECT_EQ(memo.Text(), row.text) << row.what << ", read as UTF-8";
        readBackFromDocument();
        EXPECT_EQ(memo.Text(), row.text) << row.what << ", read as UTF-8, read back";
        EXPECT_EQ(memo.Platform().TextLength(), static_cast<std::int32_t>(row.text.size()));
    }
    memo.SetEncoding(TextEncoding::FontCharset);
}

TEST_F(MemoTextTest, ANewCharacterSetKeepsTheBytesAndShowsThemAnew) {
    memo.SetFontCharset(ansi);
    memo.SetText("caf\xE9\r\nx");
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf16(u"caf\u00E9\nx"));
    // Byte 4 is just after the E9. That byte is one character in both character sets, as a letter
    // or as an escape, so the caret keeps its place through the change.
    memo.SetSelStart(4);
    // Forgets the passes started by SetText, so that the check below sees only what the new
    // character set causes.
    settle();
    memo.SetFontCharset(utf8);
    EXPECT_EQ(memo.Text(), "caf\xE9\r\nx");
    EXPECT_EQ(memo.SelStart(), 4);
    EXPECT_EQ(memo.toPlainText(), cafEscaped() + QStringLiteral("\nx"))
        << "an invalid UTF-8 byte shows as its escape";
    EXPECT_TRUE(memo.handlerPasses().empty()) << "no text change was reported";
    // Going back shows that the byte itself was kept: had the escape been stored as text, the
    // letter would not return.
    memo.SetFontCharset(ansi);
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf16(u"caf\u00E9\nx"));
}

TEST_F(MemoTextTest, LinesFollowTheMemoRules) {
    EXPECT_EQ(memo.Lines().Count(), 0);
    memo.Lines().Add("a");
    memo.Lines().Add("> b");
    // Lines added to an empty memo each end with a line break. After "x", which has none, adding
    // "y" puts the break in between and leaves the new last line without one.
    EXPECT_EQ(memo.Text(), "a\r\n> b\r\n");
    EXPECT_EQ(memo.Lines().Count(), 2) << "the empty last line is not counted";
    EXPECT_EQ(memo.Lines()[1], "> b");
    // An index past the last line gives an empty string.
    EXPECT_EQ(memo.Lines()[7], "");
    memo.SetText("x");
    memo.Lines().Add("y");
    EXPECT_EQ(memo.Text(), "x\r\ny");
    memo.Lines().Clear();
    EXPECT_EQ(memo.Text(), "");

    const MemoAdapter& platform = memo.Platform();
    memo.SetText("ab\r\n\r\ncde");
    EXPECT_EQ(platform.LineStart(2), 6);
    EXPECT_EQ(platform.LineStart(3), -1);
    EXPECT_EQ(platform.LineOfChar(3), 0) << "the line feed belongs to the line it ends";
    EXPECT_EQ(platform.LineOfChar(4), 1);
    // The argument is a character index: 7 lies within "cde", whose length is 3.
    EXPECT_EQ(platform.LineLength(7), 3);
}

TEST_F(MemoTextTest, TheTextFollowsEveryEditLineByLine) {
    memo.SetFontCharset(utf8);
    memo.SetText("one\r\ntwo \xC3\xA9\r\nthree");
    // A fixed seed repeats the same edits in each run, so a failing step number can be reproduced.
    std::mt19937 random(7);
    const QStringList pieces = {"x", "\n", "\u00E9", "ab\ncd", "\n\n", "\U0001F600"};
    for (int step = 0; step < 300; ++step) {
        QTextCursor cursor(memo.document());
        // characterCount includes the separator that closes the last block, so the last position a
        // cursor can take is one less.
        const int end = memo.document()->characterCount() - 1;
        const int at = static_cast<int>(random() % static_cast<unsigned>(end + 1));
        cursor.setPosition(at);
        if (random() % 3 == 0 && at < end) {
            // Removes one to four positions, cut off at the end of the document. Line breaks can
            // be among them, so lines get joined as well as split.
            cursor.setPosition(std::min(end, at + static_cast<int>(random() % 4) + 1),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            cursor.insertText(pieces[static_cast<int>(random() % pieces.size())]);
        }
        // Undoes after steps 49, 99 and so on, six times in all, so that changes made by the undo
        // stack reach the mirror too.
        if (step % 50 == 49) memo.undo();
        // A mirror made now converts every line from scratch.
        const MemoTextMirror fresh(*memo.document(), utf8);
        ASSERT_EQ(memo.Text(), fresh.Text()) << "after step " << step;
    }
}

} // namespace

#include "platform/widgets/font_record.h"

namespace {

TEST_F(MemoTextTest, TheCharacterSetIsTheFontRecordsWhereverItWasSet) {
    memo.SetFontCharset(ansi);
    memo.SetText("caf\xE9");
    EXPECT_EQ(platform::FontRecordOf(memo).charset, ansi);

    // The record is read whole and only two fields are changed, so the rest of the font stays as
    // it was.
    platform::FontRecord record = platform::FontRecordOf(memo);
    record.charset = utf8;
    record.color = clBlue;
    platform::SetFontRecord(memo, record);
    EXPECT_EQ(memo.FontCharset(), utf8);
    EXPECT_EQ(memo.FontColor(), clBlue);
    // Setting the record from outside has the same effect as SetFontCharset: the bytes stay, and
    // they are shown anew in the new character set.
    EXPECT_EQ(memo.Text(), "caf\xE9");
    EXPECT_EQ(memo.toPlainText(), cafEscaped());

    // A memo without a record of its own follows its window's, once the window has it all.
    ObservedMemo inheriting(window.get());
    inheriting.SetText("\x82\xA0");
    record.charset = shiftJis;
    platform::SetFontRecord(*window, record);
    // The inherited record reaches the child only after events are handled; the checks below rely
    // on this call.
    QApplication::processEvents();
    EXPECT_EQ(inheriting.FontCharset(), shiftJis);
    // The two bytes given before the character set was known are now read as one Shift-JIS
    // character.
    EXPECT_EQ(inheriting.toPlainText(), QString::fromUtf16(u"\u3042"));
    EXPECT_EQ(inheriting.Text(), "\x82\xA0");
    EXPECT_EQ(memo.FontCharset(), utf8) << "its own record stays";
}

} // namespace
