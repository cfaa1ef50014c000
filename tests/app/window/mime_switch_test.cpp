// The MIME reading switch of "Plovix.cfg" in a window of its own program folder: off, the rows and
// the pane show bytes as they always did; on, Unicode text whatever the panes' character sets say;
// in both, no cell lets bidirectional controls reorder it; and the switch is written back.
#include "app/window/settings_file.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/handler_guard.h"
#include "tests/app/window/display_instance_fixture.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes messages straight into the spool, starts a window over them and compares its cells and
// its memo with expected text. The settings file and the spool have to be in place before
// startDisplayInstance(), so each test writes both first. Several tests run a table of cases in
// one process. Those that expect rows again in every case drop the old window and set the global
// LastShownNumber back to 0 before the next one starts. The text built by message() begins with
// the icon line that a spooled file has before its headers, because no delivering run adds it.
std::string message(const std::string& subject, const std::string& body) {
    return "1\r\nFrom: a@x\r\nSubject: " + subject + "\r\nTo: b@y\r\n\r\n" + body;
}

class MimeSwitchTest : public DisplayInstanceTest {
  protected:
    // Checked for every test of the class, so a test that provokes a reported error on purpose
    // does not fit in this fixture.
    void TearDown() override {
        DisplayInstanceTest::TearDown();
        EXPECT_TRUE(errors.empty());
    }

    // The messages as 1, 2, ..., and the counter at their count.
    void spoolMessages(const std::vector<std::string>& messages) {
        // Message files count from 1 while the vector counts from 0, so messages[0] becomes
        // message 1 and the counter equals the highest number. An empty vector writes no file and
        // a counter of 0.
        for (std::size_t i = 0; i < messages.size(); ++i)
            WriteBytes(messageFile(static_cast<int>(i + 1)), messages[i]);
        writeCounter(messages.size());
    }
    // Both indexes count from 0, and column 1 is the subject. A row that does not exist gives a
    // null item, so tests assert the row count before they call this.
    QString cell(int row, int column) const { return form->ListView1->topLevelItem(row)->text(column); }
    QString shownBody(int row) {
        // The click makes the window load the message, and only then does the memo hold its body.
        // toPlainText() separates lines with LF alone, unlike Text(), which gives CRLF.
        click(row);
        return form->Memo1->toPlainText();
    }
    void setListCharset(int charset) {
        // The whole record is read and written back with one field changed, so the font's other
        // properties stay as they were.
        platform::FontRecord record = platform::FontRecordOf(*form->ListView1);
        record.charset = charset;
        platform::SetFontRecord(*form->ListView1, record);
    }
};

TEST_F(MimeSwitchTest, AUtf8WordIsListedUnchangedWithoutTheSwitchAndDecodedWithIt) {
    struct Case {
        const char* catches;
        const char* settings; // nullptr: no "Plovix.cfg"
        const char* subject;
    };
    const Case cases[] = {
        {"no settings file: the decoder's own result", nullptr, "=?UTF-8?Q?abc?="},
        {"a file without the key", "[Misc]\r\nLeft=100\r\n", "=?UTF-8?Q?abc?="},
        {"the switch at 0", "[Mail]\r\nMimeDecoding=0\r\n", "=?UTF-8?Q?abc?="},
        {"the switch at 1", "[Mail]\r\nMimeDecoding=1\r\n", "abc"},
    };
    // The spooled message is the same in each case, so a different subject in the cell can only
    // come from the settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        form.reset();
        // Left at 1 by the case before, it would make message 1 of the new spool count as already
        // shown, and no row would appear.
        LastShownNumber = 0;
        // The result is ignored because the file may not exist. The case with a null pointer needs
        // it gone, not just empty.
        std::remove((folder + "/Plovix.cfg").c_str());
        if (c.settings) WriteBytes(folder + "/Plovix.cfg", c.settings);
        spoolMessages({message("=?UTF-8?Q?abc?=", "x\r\n")});
        startDisplayInstance();
        ASSERT_EQ(form->ListView1->topLevelItemCount(), 1);
        EXPECT_EQ(cell(0, 1).toStdString(), c.subject);
    }
}

TEST_F(MimeSwitchTest, WithTheSwitchRowsAndBodyAreUnicodeWhateverTheCharacterSets) {
    WriteBytes(folder + "/Plovix.cfg", "[Font]\r\nListFontCharset=204\r\nTextFontCharset=204\r\n"
                                       "[Mail]\r\nMimeDecoding=1\r\n");
    // In ISO-8859-2 the bytes A3 F3 64 BC are Ł ó d ź, and the Base64 word holds the UTF-8 of the
    // two Japanese characters. The space between two adjacent encoded words is not part of the
    // text, so the cell joins them.
    spoolMessages({message("=?iso-8859-2?Q?=A3=F3d=BC?= =?UTF-8?B?5pel5pys?=",
                           "Content-Type: text/plain; charset=utf-8\r\n"),
                   "1\r\nSubject: caf\xC3\xA9\r\nContent-Type: text/plain; charset=iso-8859-2\r\n"
                   "Content-Transfer-Encoding: quoted-printable\r\n\r\n=A3=F3d=BC\r\n> quoted\r\n"});
    startDisplayInstance();
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(cell(0, 1), QString::fromUtf8("Łódź日本"));
    EXPECT_EQ(cell(1, 1), QString::fromUtf8("café")) << "raw UTF-8 stays UTF-8";
    // The row is already listed at this point, so this checks that a later font change does not
    // make the window read the stored bytes anew in another character set.
    setListCharset(238);
    EXPECT_EQ(cell(0, 1), QString::fromUtf8("Łódź日本")) << "a new list character set changes nothing";
    EXPECT_EQ(shownBody(1), QString::fromUtf8("Łódź\n> quoted\n"));
    // The literal is split before the d because d is a hex digit, and \xB3 would otherwise take it
    // into the escape.
    EXPECT_EQ(form->Memo1->Text(), "\xC5\x81\xC3\xB3"
                                   "d\xC5\xBA\r\n> quoted\r\n")
        << "the memo holds UTF-8";
    EXPECT_EQ(form->Memo1->FontCharset(), 204) << "the font keeps its character set";
}

TEST_F(MimeSwitchTest, ACellShowsItsCharactersInStoredOrderInBothReadings) {
    // "Invoice" U+202E "gpj.exe": the override would show the file name backwards.
    const std::string override = "Invoice\xE2\x80\xAEgpj.exe";
    // The controls are U+2067, U+200F and U+202A: an isolate, a mark and an embedding. The pieces
    // are split because b and c would continue the hex escapes before them.
    const std::string isolates = "a\xE2\x81\xA7"
                                 "b\xE2\x80\x8F"
                                 "c\xE2\x80\xAA";
    struct Case {
        const char* catches;
        const char* settings;
    };
    const Case cases[] = {
        {"without the switch, with the locale's UTF-8 (charset 1)", "[Font]\r\nListFontCharset=1\r\n"},
        {"with the switch", "[Mail]\r\nMimeDecoding=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        form.reset();
        LastShownNumber = 0;
        WriteBytes(folder + "/Plovix.cfg", c.settings);
        spoolMessages({message(override, ""), message(isolates, "")});
        startDisplayInstance();
        ASSERT_EQ(form->ListView1->topLevelItemCount(), 2);
        // The control is removed and the letters keep their stored order, so the cell ends in
        // gpj.exe and not in a reversed exe.jpg.
        EXPECT_EQ(cell(0, 1), QStringLiteral("Invoicegpj.exe"));
        EXPECT_EQ(cell(1, 1), QStringLiteral("abc"));
    }
}

TEST_F(MimeSwitchTest, TheSwitchIsWrittenBackAfterTheOtherLinesOnlyWhenTheFileHeldIt) {
    struct Case {
        const char* catches;
        const char* settings;
        const char* tail;
    };
    // Each tail has to be the very end of the file. In the last case the file stops after the
    // Column2Width line, so a [Mail] section added without being asked for would fail.
    const Case cases[] = {
        {"on", "[Mail]\r\nMimeDecoding=1\r\n", "Column2Width=300\r\n\r\n[Mail]\r\nMimeDecoding=1\r\n"},
        {"any other value as 0", "[Mail]\r\nMimeDecoding=on\r\n",
         "Column2Width=300\r\n\r\n[Mail]\r\nMimeDecoding=0\r\n"},
        {"no key, nothing", "[Misc]\r\nTop=5\r\n", "Column2Width=300\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        form.reset();
        WriteBytes(folder + "/Plovix.cfg", c.settings);
        spoolMessages({});
        startDisplayInstance();
        platform::Guarded([this] { WriteSettings(*form); });
        const std::string written = ReadBytes(folder + "/Plovix.cfg");
        const std::string tail = c.tail;
        // The subtraction below is unsigned. A file shorter than the tail would wrap it to a huge
        // position, and substr would throw instead of giving a readable failure.
        ASSERT_GE(written.size(), tail.size());
        EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
    }
}

} // namespace
