// The message viewer: a click on a row of the list shows that message's body in the message pane.
// Each test has a program folder of its own, whose spool it writes directly.
#include "app/window/poller.h"
#include "platform/core/named_mutex.h"
#include "platform/core/process_messages.h"
#include "platform/widgets/toolkit_messages.h"
#include "platform/widgets/widget_color.h"
#include "tests/app/window/display_instance_fixture.h"
#include "tests/platform/temp_folder.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The header is 36 bytes: an icon line, three header lines and the empty line that ends it.
// Expected texts drop exactly this prefix with substr(Header.size()), so a change here moves the
// sizes that the limit tests depend on.
const std::string Header = "1\r\nFrom: a@x\r\nSubject: s\r\nTo: me\r\n\r\n";

// A body of count lines "line 1", "line 2", ...
std::string numberedLines(int count) {
    std::string body;
    // The last line ends with CRLF too, so the text read back from the pane can be compared with
    // this string directly, and 200 lines count as 200, not 201.
    for (int i = 1; i <= count; ++i)
        body += "line " + std::to_string(i) + "\r\n";
    return body;
}

// A spool message file of exactly size bytes: the header, then lines of x, the last one cut short.
std::string messageOfSize(size_t size) {
    std::string file = Header;
    // Whole lines of 50 bytes are added while they fit. For 30000 that is 599 lines on top of the
    // 36 header bytes, 29986 in all, which leaves 14 bytes: 12 of y and a CRLF. The total is then
    // 600 lines.
    while (file.size() + 50 <= size)
        file += std::string(48, 'x') + "\r\n";
    // The rest must be at least 2 bytes for the CRLF, since the subtraction is unsigned and would
    // wrap below zero. The sizes in use leave 14 (30000) and 15 (30001).
    file += std::string(size - file.size() - 2, 'y') + "\r\n";
    return file;
}

// Counts the paints of one widget.
class PaintCounter : public QObject {
  public:
    // Pass the viewport of a scrolling widget, because its text is painted there and not on the
    // widget itself. Qt drops the filter when this object is destroyed, so a counter local to a
    // test may go before the widget does.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False passes the event on, so the widget still paints as usual while it is counted.
        return false;
    }
};

// Tests fill the spool first, start the form on it, click rows and compare the pane's text with
// the bytes written. Starting first would leave the rows to a later poll. Rows count from 0 and
// message numbers from 1, so row 0 is message 1 as long as no number is missing.
class ViewerTest : public DisplayInstanceTest {
  protected:
    void TearDown() override {
        DisplayInstanceTest::TearDown();
        // The pump is set through a free function and so outlives the fixture. The test that waits
        // for the spool lock installs one, and it must not stay in force for the next test.
        platform::SetMessagePump(nullptr);
    }

    // A real mouse click on row (from 0) of the list.
    void mouseClick(int row) {
        // The row must exist, as the item is used without a check. Its rectangle is in viewport
        // coordinates, which is why the click goes to the viewport and not to the list.
        QTreeWidgetItem* item = form->ListView1->topLevelItem(row);
        QTest::mouseClick(form->ListView1->viewport(), Qt::LeftButton, {},
                          form->ListView1->visualItemRect(item).center());
    }

    // The line at the top of the pane, from 0.
    int topLine() const { return form->Memo1->cursorForPosition(QPoint(1, 1)).blockNumber(); }
};

TEST_F(ViewerTest, APaneShowsTheBodyOfTheClickedMessage) {
    struct Case {
        const char* catches;
        std::string file;
        std::string shown;
    };
    const std::string tooLarge = "File is too large to display.\r\n";
    // Each file is given with the exact text the pane must return. The third one has 3 + 29991 + 4
    // + 3 = 30001 bytes, so it is over the limit although its body is one letter. In the line-end
    // case a lone CR ends a line while a lone LF stays inside one. The Ctrl-Z literal is split in
    // two because the a of "away" is a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"a file of exactly 30000 bytes is shown", messageOfSize(30000),
         messageOfSize(30000).substr(Header.size())},
        {"one byte more shows only the too-large line", messageOfSize(30001), tooLarge},
        {"the size counts the icon line and the header", "1\r\n" + std::string(29991, 'h') + "\r\n\r\nb\r\n",
         tooLarge},
        {"first header line empty: everything from the third line on", "1\r\n\r\nFrom: a@x\r\n\r\nbody\r\n",
         "From: a@x\r\n\r\nbody\r\n"},
        {"no empty line after the header: nothing", "1\r\nFrom: a@x\r\nSubject: s\r\nbody\r\n", ""},
        {"further empty lines of the body stay", Header + "\r\nmiddle\r\n\r\n", "\r\nmiddle\r\n\r\n"},
        {"a last line without line end is a line", Header + "a\r\nlast", "a\r\nlast\r\n"},
        {"lone CR and LF inside a line", Header + "a\rb\nc\r\n", "a\r\nb\nc\r\n"},
        {"nothing after a Ctrl-Z",
         Header + "kept\r\ncut\x1a"
                  "away\r\n",
         "kept\r\ncut\r\n"},
        {"header only", Header, ""},
    };
    int n = 0;
    // Case 0 becomes message 1 and so on, so the index of a case is also its row. The row count is
    // asserted after the start because a missing row would shift every later comparison.
    for (const Case& c : cases)
        spool(++n, c.file);
    startDisplayInstance();
    ASSERT_EQ(form->ListView1->topLevelItemCount(), n);
    for (int row = 0; row < n; ++row) {
        SCOPED_TRACE(cases[row].catches);
        click(row);
        EXPECT_EQ(shown(), cases[row].shown);
        EXPECT_TRUE(form->Memo1->isVisible());
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(spoolLockFree());
}

TEST_F(ViewerTest, BytesReachThePaneThroughItsFontsCharacterSet) {
    // Three bytes above 0x7F that the two character sets map to different letters: 0xE9 is U+0439
    // in windows-1251 and U+00E9 in windows-1252. A wrong conversion therefore shows in the text,
    // and the quoted second line is covered as well.
    const std::string body = "caf\xE9 \xF0\r\n> \xC0\r\n";
    spool(1, Header + body);
    startDisplayInstance();
    struct Case {
        const char* catches;
        int charset;
        QString text;
    };
    const Case cases[] = {
        {"the window's Russian font at creation: windows-1251", 204,
         QString::fromUtf8("caf\u0439 \u0440\n> \u0410\n")},
        {"ANSI: windows-1252", 0, QString::fromUtf8("caf\u00e9 \u00f0\n> \u00c0\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        if (c.charset != form->Memo1->FontCharset()) form->Memo1->SetFontCharset(c.charset);
        // The click loads the file again after a change of character set, so the same bytes are
        // converted anew for each case.
        click(0);
        EXPECT_EQ(form->Memo1->toPlainText(), c.text);
        EXPECT_EQ(shown(), body) << "every byte survives into the memo's text";
    }
}

TEST_F(ViewerTest, TheRowOpensTheFileOfItsOwnNumber) {
    // Counter 3, and number 2 left no file (its hand-off had no message).
    spool(1, Header + "first\r\n");
    spool(3, Header + "third\r\n");
    startDisplayInstance();
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 2);
    // Row 1 is message 3 here. A viewer that took the row index plus one as the number would look
    // for message 2 and show nothing.
    click(1);
    EXPECT_EQ(shown(), "third\r\n");
    click(0);
    EXPECT_EQ(shown(), "first\r\n");
}

TEST_F(ViewerTest, AMissingFileGivesAnEmptyPaneAndNoDialog) {
    spool(1, Header + "gone soon\r\n");
    startDisplayInstance();
    click(0);
    // The pane must hold text before the file goes, or the empty pane below would not show that
    // the second click cleared it.
    EXPECT_EQ(shown(), "gone soon\r\n");
    // Another hand empties the spool while the row stays.
    fs::remove(messageFile(1));
    click(0);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(form->Memo1->isVisible());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(spoolLockFree());
}

TEST_F(ViewerTest, AReadErrorShowsOneDialogFreesTheSpoolLockAndLeavesThePaneHidden) {
    spool(1, Header + "one\r\n");
    spool(2, Header + "two\r\n");
    startDisplayInstance();
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 2);
    click(0);
    // Message 2 becomes a file whose read fails (EIO, whoever runs the test, root included).
    fs::remove(messageFile(2));
    // The link opens normally, but reading from its start asks for memory at address 0, which is
    // not mapped, so the read itself fails. This is a different path from a missing file, which
    // gives an empty pane without a dialog.
    fs::create_symlink("/proc/self/mem", messageFile(2));

    int dialogs = 0;
    bool lockFreeDuringDialog = false;
    platform::SetErrorDialog([&](const QString& text) {
        ++dialogs;
        errors.push_back(text.toStdString());
        // The lock is probed while the handler runs. A check after the click could not tell
        // whether the lock was still held while the dialog was up, when other processes would have
        // to wait for the user.
        lockFreeDuringDialog = spoolLockFree();
    });
    click(1);
    ASSERT_EQ(dialogs, 1);
    EXPECT_NE(errors[0].find("email2.msg"), std::string::npos) << errors[0];
    EXPECT_TRUE(lockFreeDuringDialog);
    EXPECT_TRUE(spoolLockFree());
    EXPECT_FALSE(form->Memo1->isVisible());
    EXPECT_TRUE(form->Memo2->isVisible()) << "the backdrop fills the area";
    EXPECT_EQ(form->Memo2->geometry(), form->Memo1->geometry());

    // The poll goes on, and the next click shows its message.
    spool(3, Header + "three\r\n");
    tick();
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 3);
    click(2);
    EXPECT_EQ(shown(), "three\r\n");
    EXPECT_TRUE(form->Memo1->isVisible());
    EXPECT_EQ(dialogs, 1);
}

TEST_F(ViewerTest, ALongBodyOpensAtItsFirstLineAfterTheLastOneWasScrolledToItsEnd) {
    spool(1, Header + numberedLines(200));
    spool(2, Header + numberedLines(200));
    startDisplayInstance();
    click(0);
    // The order covers three changes: to the other message, the same message again, and back to
    // the first. Loading the same row twice matters because its text does not change, yet the view
    // must still return to the top.
    for (int row : {1, 1, 0}) {
        SCOPED_TRACE(row);
        QScrollBar& bar = *form->Memo1->verticalScrollBar();
        bar.setValue(bar.maximum());
        // Makes sure that the body is longer than the pane. Otherwise the bar would stay at 0 and
        // the checks after the click would pass without any scrolling.
        ASSERT_GT(bar.value(), 0);
        click(row);
        EXPECT_EQ(form->Memo1->Lines().Count(), 200);
        EXPECT_EQ(bar.value(), 0);
        EXPECT_EQ(topLine(), 0);
    }
}

TEST_F(ViewerTest, WithMessageUncheckedAClickFillsTheHiddenPaneThatCheckingShows) {
    spool(1, Header + numberedLines(200));
    startDisplayInstance();
    form->Message1->setChecked(false);
    form->ShowPanesAsChecked();
    click(0);
    EXPECT_FALSE(form->Memo1->isVisible());
    EXPECT_FALSE(form->Memo2->isVisible());
    EXPECT_EQ(shown(), numberedLines(200));

    // No click follows, so the text and the top position seen below come from the load made while
    // the pane was hidden.
    form->Message1->setChecked(true);
    form->ShowPanesAsChecked();
    EXPECT_TRUE(form->Memo1->isVisible());
    EXPECT_EQ(shown(), numberedLines(200));
    EXPECT_EQ(topLine(), 0);
}

TEST_F(ViewerTest, AFullMessageAppearsInOnePaint) {
    spool(1, Header + numberedLines(10));
    spool(2, messageOfSize(30000));
    startDisplayInstance();
    click(0);
    // Lets the paints of the first message finish before the counter is attached, so that only
    // those of the second are counted.
    QTest::qWait(50);
    PaintCounter counter(*form->Memo1->viewport());
    click(1);
    // The click has returned but no events have been handled since, so a paint counted here would
    // have been forced during the load. The single paint expected after the wait shows the
    // finished text.
    EXPECT_EQ(counter.paints, 0) << "nothing painted while loading";
    // Settled: nothing is left to paint.
    QTest::qWait(300);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(form->Memo1->Lines().Count(), 600);
}

TEST_F(ViewerTest, MouseClicksOnRowsLoadAndOnTheEmptyPartChangeNothing) {
    spool(1, Header + "first\r\n");
    spool(2, Header + "second\r\n");
    startDisplayInstance();
    mouseClick(1);
    EXPECT_EQ(shown(), "second\r\n");

    // What the user types into the pane is kept nowhere: the same row again loads it anew.
    form->Memo1->setFocus();
    QTest::keyClicks(form->Memo1->viewport(), "typed");
    // The typed text lands in front of the body because the cursor is at the start after a load.
    EXPECT_EQ(shown(), "typedsecond\r\n");
    mouseClick(1);
    EXPECT_EQ(shown(), "second\r\n");
    EXPECT_EQ(ReadBytes(messageFile(2)), Header + "second\r\n");

    form->Memo1->SetText("left as it is");
    // Three pixels above the bottom edge lies below the last of the two rows, so the click meets
    // no item.
    QTest::mouseClick(form->ListView1->viewport(), Qt::LeftButton, {},
                      QPoint(5, form->ListView1->viewport()->height() - 3));
    EXPECT_EQ(shown(), "left as it is");
    EXPECT_TRUE(form->Memo1->isVisible());
}

TEST_F(ViewerTest, KeysThatSelectARowShowItsMessageAsAClickDoes) {
    // More rows than the list shows, so that the page keys move by more than one.
    const int rows = 30;
    for (int n = 1; n <= rows; ++n) {
        // Only message 17 has a sender starting with z, so typing that letter has a single
        // possible target.
        const std::string from = n == 17 ? "zoe@x" : "a" + std::to_string(n) + "@x";
        spool(n, "1\r\nFrom: " + from + "\r\nSubject: s\r\nTo: me\r\n\r\nbody " + std::to_string(n) + "\r\n");
    }
    startDisplayInstance();
    ASSERT_EQ(form->ListView1->topLevelItemCount(), rows);
    mouseClick(0);
    ASSERT_EQ(shown(), "body 1\r\n");
    form->ListView1->setFocus();

    // Keys are sent to the window, and Qt hands them to the widget with the focus. That is why the
    // list is given the focus first.
    const auto press = [this](Qt::Key key) { QTest::keyClick(form->windowHandle(), key); };
    const auto type = [this](char letter) { QTest::keyClick(form->windowHandle(), letter); };
    struct Case {
        const char* catches;
        std::function<void()> keys;
        // The row selected afterwards, from 1, or 0 for "a page further than the row before".
        int row;
        // False where the key moves nothing, so nothing loads.
        bool loads;
    };
    // The cases build on each other: each key starts from the row the one before left selected,
    // beginning at row 1 from the mouse click. A case that is added or moved changes what the
    // later ones expect.
    const Case cases[] = {
        {"Down", [&] { press(Qt::Key_Down); }, 2, true},
        {"Down again", [&] { press(Qt::Key_Down); }, 3, true},
        {"Up", [&] { press(Qt::Key_Up); }, 2, true},
        {"End", [&] { press(Qt::Key_End); }, rows, true},
        {"Home", [&] { press(Qt::Key_Home); }, 1, true},
        {"Page Down moves by a page", [&] { press(Qt::Key_PageDown); }, 0, true},
        {"Page Up goes back to the top", [&] { press(Qt::Key_PageUp); }, 1, true},
        // The row was clicked in its middle, on its subject: typing still finds it by its sender.
        {"a typed letter finds the sender that starts with it", [&] { type('z'); }, 17, true},
        {"Home", [&] { press(Qt::Key_Home); }, 1, true},
        {"Up at the top moves nothing", [&] { press(Qt::Key_Up); }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        // A stale pane tells a row that never loaded from one that loaded.
        form->Memo1->SetText("stale");
        c.keys();
        const QList<QTreeWidgetItem*> selected = form->ListView1->selectedItems();
        ASSERT_EQ(selected.size(), 1);
        const int row = form->ListView1->indexOfTopLevelItem(selected.front()) + 1;
        // How far a page goes depends on the height of the list, so only a lower bound is checked:
        // from row 1, a single step would end on row 2. The body is then compared using the row
        // actually reached.
        if (c.row == 0) {
            EXPECT_GT(row, 2) << "a page is more than one row";
        } else {
            EXPECT_EQ(row, c.row);
        }
        EXPECT_EQ(shown(), c.loads ? "body " + std::to_string(row) + "\r\n" : "stale");
        EXPECT_TRUE(form->Memo1->isVisible());
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(spoolLockFree());
}

TEST_F(ViewerTest, ReturnAndSpaceOnTheSelectedRowLoadItAgain) {
    spool(1, Header + "first\r\n");
    spool(2, Header + "second\r\n");
    startDisplayInstance();
    mouseClick(1);
    form->ListView1->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        // The selection does not change with these keys, so only a real reload can replace this
        // text.
        form->Memo1->SetText("typed over");
        QTest::keyClick(form->windowHandle(), key);
        EXPECT_EQ(shown(), "second\r\n");
    }
    EXPECT_EQ(form->ListView1->selectedItems().size(), 1) << "Space leaves the row selected";
}

TEST_F(ViewerTest, KeysThatLeaveNoRowSelectedChangeNothing) {
    spool(1, Header + "first\r\n");
    spool(2, Header + "second\r\n");
    startDisplayInstance();
    form->ListView1->setFocus();
    form->Memo1->SetText("left as it is");
    // Nothing selected yet: Return and Space find no row.
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(shown(), "left as it is");
    mouseClick(0);
    // Ctrl+Space takes the selection away.
    form->Memo1->SetText("left as it is");
    QTest::keyClick(form->windowHandle(), Qt::Key_Space, Qt::ControlModifier);
    // Without this check the unchanged pane would prove little, since the key might have left the
    // row selected.
    ASSERT_TRUE(form->ListView1->selectedItems().isEmpty());
    EXPECT_EQ(shown(), "left as it is");
}

TEST_F(ViewerTest, APressThatSelectsARowAndEndsOffItShowsThatRow) {
    spool(1, Header + "first\r\n");
    spool(2, Header + "second\r\n");
    startDisplayInstance();
    mouseClick(0);
    QWidget* viewport = form->ListView1->viewport();
    const QPoint onRow2 = form->ListView1->visualItemRect(form->ListView1->topLevelItem(1)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, onRow2);
    // Qt selects the row on the press but reports a click on an item only if the release is on the
    // same item. Loading has to follow the selection as well, or the list would mark row 2 while
    // the pane still showed the first message.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 3));
    ASSERT_EQ(form->ListView1->selectedItems().value(0), form->ListView1->topLevelItem(1));
    EXPECT_EQ(shown(), "second\r\n");
    // The right button never loads.
    form->Memo1->SetText("left as it is");
    QTest::mouseClick(viewport, Qt::RightButton, {}, onRow2);
    EXPECT_EQ(shown(), "left as it is");
}

TEST_F(ViewerTest, TheBackdropNeverHoldsText) {
    startDisplayInstance();
    form->Memo1->hide();
    ASSERT_TRUE(form->Memo2->isVisible());
    EXPECT_EQ(form->Memo2->geometry(), form->Memo1->geometry());
    QTest::keyClicks(form->Memo2->viewport(), "abc");
    // With text on the clipboard, an empty backdrop after the two paste shortcuts means that the
    // paste was refused, not that there was nothing to insert.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(form->Memo2, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(form->Memo2, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(form->Memo2->viewport(), Qt::MiddleButton);
    EXPECT_TRUE(form->Memo2->toPlainText().isEmpty());
}

TEST_F(ViewerTest, AQuoteIsPaintedOnThePanesOwnBackground) {
    spool(1, Header + "> quoted line\r\n");
    startDisplayInstance();
    form->SetMessagePaneColor(RgbColor(255, 255, 0));
    click(0);
    QTest::qWait(50);
    const QImage shot = form->Memo1->viewport()->grab().toImage();
    int red = 0, white = 0;
    // Only the first text line is scanned, as the body has no other. The yellow background counts
    // as neither color: its green of 255 is far above the limit of 80 for red, and its blue of 0
    // keeps it from being white.
    for (int y = 0; y < form->Memo1->fontMetrics().lineSpacing(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            white += c == Qt::white;
        }
    EXPECT_GT(red, 0) << "the quote in the quotes color";
    EXPECT_EQ(white, 0) << "no piece of the old background behind it";
    EXPECT_EQ(platform::WidgetColor(*form->Memo2), RgbColor(255, 255, 0)) << "the backdrop takes it too";
}

TEST_F(ViewerTest, WhileTheClickWaitsForTheSpoolLockPollsAndNewerClicksGoOn) {
    // The wait for the lock has to handle window messages here. The timers below run only from
    // inside that wait, and one of them releases the lock that the wait is for.
    platform::SetMessagePump(platform::HandleToolkitMessages);
    spool(1, Header + "first\r\n");
    spool(2, Header + "second\r\n");
    startDisplayInstance();
    form->Memo1->SetText("before");

    // Another process holds the spool lock and delivers message 3 meanwhile.
    std::optional<platform::NamedMutex> other =
        platform::NamedMutex::tryCreate(folder + "/KestrovaPlovixWrite");
    ASSERT_TRUE(other.has_value());
    spool(3, Header + "third\r\n");
    bool memo1Hidden = false, backdropFills = false;
    QTimer::singleShot(100, [&] {
        // Both states are recorded before the nested click, as the pane may be visible again once
        // that call returns.
        memo1Hidden = !form->Memo1->isVisible();
        backdropFills = form->Memo2->isVisible() && form->Memo2->geometry() == form->Memo1->geometry();
        // The user clicks the other row before the first click got the lock.
        click(1);
    });
    // Long enough for a poll to start meanwhile.
    QTimer::singleShot(1200, [&] { other.reset(); });
    // This call returns only after the lock is released at 1200 ms, so both timers fire while the
    // locals they capture still exist. The click on row 1 runs nested inside it at 100 ms, which
    // makes the older click the last to finish, and it must not put the first message over the
    // second.
    click(0);

    EXPECT_TRUE(memo1Hidden);
    EXPECT_TRUE(backdropFills);
    EXPECT_EQ(form->ListView1->topLevelItemCount(), 3) << "the poll listed message 3 meanwhile";
    EXPECT_EQ(shown(), "second\r\n") << "the later click wins";
    EXPECT_TRUE(form->Memo1->isVisible());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(spoolLockFree());
}

} // namespace
