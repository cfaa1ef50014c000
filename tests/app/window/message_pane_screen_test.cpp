// What the colored memo leaves on the X server's screen (Xvfb with openbox, started by the test's
// main), grabbed from the root window: after every scroll and edit it equals a fresh paint of the
// same state; the caret inside a colored run; Form1's Memo1 with its quote rule.
#include "app/window/pvx_u1.h"
#include "colmemo/widget/color_memo.h"
#include "platform/widgets/handler_guard.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/patience.h"
#include "tests/platform/temp_folder.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The pixels of the widget as the X server shows them now.
QImage onScreen(QWidget& widget) {
    // Everything painted so far reaches the server before the grab reads it back.
    for (int i = 0; i < 5; ++i) {
        // A handled event can queue a paint, and the server needs time to draw, so events run five
        // times with about 100 ms of waiting in all.
        QApplication::processEvents();
        QTest::qWait(20);
    }
    // Window 0 is the root window, so the grab needs global coordinates. Whatever covers the
    // widget would be in the picture too.
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    QScreen* screen = widget.screen();
    return screen->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels that differ, at most a few of them described.
::testing::AssertionResult sameImage(const QImage& is, const QImage& fresh) {
    // Equal sizes first, because the loops read both images at the same x and y.
    if (is.size() != fresh.size()) return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    std::string first;
    for (int y = 0; y < is.height(); ++y) {
        for (int x = 0; x < is.width(); ++x) {
            if (is.pixel(x, y) == fresh.pixel(x, y)) continue;
            // Counts each differing pixel but describes only the first five, so a wholly wrong
            // picture still gives a short message.
            if (differing++ < 5)
                first += " " + std::to_string(x) + "," + std::to_string(y) + ": " +
                         QString::number(is.pixel(x, y), 16).toStdString() + " instead of " +
                         QString::number(fresh.pixel(x, y), 16).toStdString();
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ from a fresh paint:" << first;
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A caret that does not blink is the same in every picture.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    // The style hints belong to the whole application, so a blinking caret is set again for the
    // tests that follow.
    void TearDown() override { QGuiApplication::styleHints()->setCursorFlashTime(1000); }

    // A failed ASSERT leaves only this function: the calling SetUp goes on with its next line, and
    // googletest then skips the test body.
    static void showActive(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, Patience));
    }
};

// Lines and positions as the memo knows them.
class OpenMemo : public TColorMemo {
  public:
    using TColorMemo::Platform;
    using TColorMemo::TColorMemo;
};

// The memo alone in a top-level window, with the quote rule and hot spots.
class FreshPaintTest : public ScreenTest {
  protected:
    // Both scroll bars stay on, so the viewport keeps its size whatever the text and the arrows
    // are there to be clicked. The view is scrolled last, after the caret is placed, so that
    // placing the caret cannot move it again.
    void SetUp() override {
        ScreenTest::SetUp();
        window->resize(420, 263);
        memo.setGeometry(window->rect());
        memo.setFont(QFont("Times New Roman", 13));
        memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        TColorRule& quotes = memo.ColorRules().Add();
        quotes.KeyDrawingType = dtBeginLineEnd;
        quotes.SetKeyLineEndLst({">"});
        memo.HotSpot().Active = true;
        // Quoted lines, every seventh one plain; a hot spot over two plain lines.
        std::string text;
        for (int line = 0; line < 60; ++line) {
            if (line == 20)
                text += "plain line \x1Ethe hot";
            else if (line == 21)
                text += "spot\x1F after it";
            else if (line % 7 == 6)
                text += "plain line " + std::to_string(line);
            else
                text += "> quoted line " + std::to_string(line) +
                        " that runs on and on to the right, far beyond the edge";
            text += "\r\n";
        }
        memo.SetText(text);
        showActive(*window);
        memo.setFocus();
        memo.SetSelStart(memo.Platform().LineStart(25) + 3);
        memo.verticalScrollBar()->setValue(25);
    }

    // The screen as it stands, against the screen after everything is painted afresh.
    ::testing::AssertionResult equalsAFreshPaint() {
        // The grab comes before the repaint; the other way round, stale pixels would be gone
        // before they were seen. The repaint also gives the next step a fresh screen to start
        // from, so one step's leftovers are not blamed on another.
        const QImage is = onScreen(*memo.viewport());
        memo.viewport()->repaint();
        return sameImage(is, onScreen(*memo.viewport()));
    }

    void wheel(int steps) {
        const QPoint at = memo.viewport()->rect().center();
        // A wheel notch is 120 units and positive turns up: wheel(1) sends 120, wheel(-1) sends
        // -120. The event goes straight to the viewport, not through the X server.
        QWheelEvent event(at, memo.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo.viewport(), &event);
    }
    // A click on an arrow of a scroll bar.
    static void arrow(QScrollBar& bar, QStyle::SubControl which) {
        // The style places the arrows, and it needs the bar's range, value and orientation to do
        // so. QScrollBar's own initStyleOption is protected, so the option is filled in here.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        option.upsideDown = bar.invertedAppearance();
        const QRect button = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, which, &bar);
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, button.center());
    }

    // The window must be declared before the memo, which is created as its child. The window owns
    // and deletes the memo; the reference only borrows it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    OpenMemo& memo = *new OpenMemo(window.get());
};

TEST_F(FreshPaintTest, EveryScrollAndEditLeavesTheScreenAsAFreshPaint) {
    ASSERT_TRUE(equalsAFreshPaint()) << "at the start";
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"wheel up", [&] { wheel(1); }},
        {"wheel up again", [&] { wheel(1); }},
        {"wheel down", [&] { wheel(-1); }},
        {"scroll bar's up arrow", [&] { arrow(*memo.verticalScrollBar(), QStyle::SC_ScrollBarSubLine); }},
        {"scroll bar's up arrow again",
         [&] { arrow(*memo.verticalScrollBar(), QStyle::SC_ScrollBarSubLine); }},
        {"scroll bar's down arrow", [&] { arrow(*memo.verticalScrollBar(), QStyle::SC_ScrollBarAddLine); }},
        {"Page Up", [&] { QTest::keyClick(&memo, Qt::Key_PageUp); }},
        {"Page Up again", [&] { QTest::keyClick(&memo, Qt::Key_PageUp); }},
        {"Page Down", [&] { QTest::keyClick(&memo, Qt::Key_PageDown); }},
        {"Page Down again", [&] { QTest::keyClick(&memo, Qt::Key_PageDown); }},
        {"scrolled to the right",
         [&] {
             // Four clicks to the right against one back in the next step, so the view can still
             // be off the left edge afterwards.
             for (int i = 0; i < 4; ++i)
                 arrow(*memo.horizontalScrollBar(), QStyle::SC_ScrollBarAddLine);
         }},
        {"scrolled back to the left",
         [&] { arrow(*memo.horizontalScrollBar(), QStyle::SC_ScrollBarSubLine); }},
        {"the caret moved to the right, the view with it",
         [&] {
             // A quoted line with a two-digit number has 14 + 2 + 54 = 70 characters, so offset 70
             // is its end, beyond the right edge.
             memo.SetSelStart(memo.Platform().LineStart(memo.Platform().FirstVisibleLine() + 2) + 70);
             memo.ensureCursorVisible();
         }},
        {"typing into a quote", [&] { QTest::keyClicks(&memo, "ab"); }},
        {"typing a quote mark into a plain line",
         [&] {
             std::int32_t line = memo.Platform().FirstVisibleLine() + 1;
             while (line % 7 != 6)
                 ++line;
             memo.SetSelStart(memo.Platform().LineStart(line));
             QTest::keyClicks(&memo, "x>");
         }},
        {"the two-line hot spot in view",
         [&] {
             memo.horizontalScrollBar()->setValue(0);
             memo.verticalScrollBar()->setValue(18);
         }},
        {"its end marker deleted",
         [&] {
             // In "spot\x1F after it" the marker is at 4, so the caret goes to 5, behind it, and
             // Backspace removes it. The next step is a plain undo, so no other edit may come
             // between.
             const std::string line = memo.Platform().LineText(21);
             memo.SetSelStart(memo.Platform().LineStart(21) + static_cast<std::int32_t>(line.find('\x1F')) +
                              1);
             QTest::keyClick(&memo, Qt::Key_Backspace);
         }},
        {"the end marker back", [&] { memo.undo(); }},
        {"its begin marker deleted",
         [&] {
             // The marker is at 11, after "plain line ". Delete leaves the caret there, and the
             // next two steps break the line at that place and join it again.
             const std::string line = memo.Platform().LineText(20);
             memo.SetSelStart(memo.Platform().LineStart(20) + static_cast<std::int32_t>(line.find('\x1E')));
             QTest::keyClick(&memo, Qt::Key_Delete);
         }},
        {"a line break inside a quote", [&] { QTest::keyClick(&memo, Qt::Key_Return); }},
        {"and back", [&] { QTest::keyClick(&memo, Qt::Key_Backspace); }},
        {"the begin marker typed back",
         [&] {
             // With the marker gone, "the hot" itself starts at 11, which is where the marker goes
             // back.
             const std::string line = memo.Platform().LineText(20);
             memo.SetSelStart(memo.Platform().LineStart(20) +
                              static_cast<std::int32_t>(line.find("the hot")));
             memo.insertPlainText(QString(QChar(0x1E)));
         }},
        {"the text without the end marker set while hidden, shown in the same view",
         [&] {
             // Both scroll positions are kept and set again after SetText, so that the memo
             // reappears in the same view. The erase relies on the end marker being in the text,
             // as the undo left it; without it, find gives npos and erase throws.
             const int top = memo.verticalScrollBar()->value();
             const int left = memo.horizontalScrollBar()->value();
             memo.hide();
             std::string text = memo.Text();
             text.erase(text.find('\x1F'), 1);
             memo.SetText(text);
             memo.verticalScrollBar()->setValue(top);
             memo.horizontalScrollBar()->setValue(left);
             memo.show();
         }},
        {"the end marker typed back, which colors the line above as before the text was set",
         [&] {
             memo.SetSelStart(memo.Platform().LineStart(21) + 4);
             memo.insertPlainText(QString(QChar(0x1F)));
         }},
    };
    // EXPECT rather than ASSERT: after a failure the remaining steps still run, each named in its
    // own message.
    for (const auto& step : steps) {
        step.act();
        EXPECT_TRUE(equalsAFreshPaint()) << "after " << step.what;
    }
}

TEST_F(FreshPaintTest, TheCaretInsideAColoredRunBlinksOverTheColoredGlyphs) {
    memo.verticalScrollBar()->setValue(0);
    memo.horizontalScrollBar()->setValue(0);
    memo.SetSelStart(5); // inside "quoted" of the first line
    // The reference: no caret at all, the run colored to its last pixel.
    memo.clearFocus();
    // Without focus the memo draws no caret, and the repaint removes the one drawn before.
    memo.viewport()->repaint();
    // Two pixels more on each side take in parts of the neighboring glyphs.
    const QRect caret = memo.cursorRect().adjusted(-2, 0, 2, 0);
    const QImage noCaret = onScreen(*memo.viewport()).copy(caret);
    const QPointF at = memo.Platform().CharPos(5);
    // The caret's column within the cut-out picture. If the caret is at x = 40 and the cut starts
    // at 38, it is 2; columns 1 to 3 may then change and the others may not.
    const int caretColumn = qRound(at.x()) - caret.left();

    // The flash time is a whole cycle, so the caret is on and off for about 200 ms each. A grab
    // takes about 100 ms, so repeated grabs meet both states. It is set before the focus returns
    // and the blinking starts.
    QGuiApplication::styleHints()->setCursorFlashTime(400);
    memo.setFocus();
    int on = 0;
    int off = 0;
    const bool both = QTest::qWaitFor(
        [&] {
            const QImage now = onScreen(*memo.viewport()).copy(caret);
            if (now == noCaret) {
                ++off;
            } else {
                ++on;
                // Shown, the caret changes its own column only: the glyphs around it stay colored.
                for (int y = 0; y < now.height(); ++y)
                    for (int x = 0; x < now.width(); ++x)
                        if (std::abs(x - caretColumn) > 1 && now.pixel(x, y) != noCaret.pixel(x, y))
                            ADD_FAILURE() << "pixel " << x << "," << y << " beside the caret changed";
            }
            return on > 0 && off > 0;
        },
        Patience);
    EXPECT_TRUE(both) << on << " pictures with the caret, " << off << " without";
}

// Form1 made with a program folder of the test's own; its Memo1 as the viewer fills it.
class QuotePaneTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Set before the form is made, so an error reported while it is being built fails the test
        // as well.
        platform::SetErrorDialog([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
        showActive(*form);
    }
    // The form goes first, while errors during its destruction still reach the test's handler.
    void TearDown() override {
        form.reset();
        platform::SetErrorDialog({});
        ScreenTest::TearDown();
    }

    // The cells of the bytes first to last of a line, as the toolkit places them.
    QRect cells(std::int32_t line, int first, int last) const {
        // QTextCursor counts UTF-16 units, so bytes and positions agree for ASCII text only. The
        // right edge is the left side of the character after last: for "> quoted", 0 to 7 reads
        // positions 0 and 8. The rectangle is in viewport coordinates.
        QTextCursor cursor(form->Memo1->document()->findBlockByNumber(line));
        cursor.setPosition(cursor.block().position() + first);
        const QRect left = form->Memo1->cursorRect(cursor);
        cursor.setPosition(cursor.block().position() + last + 1);
        const QRect right = form->Memo1->cursorRect(cursor);
        return QRect(QPoint(left.left(), left.top()), QPoint(right.left(), left.bottom()));
    }

    // Declared before the form, so the folder outlives it.
    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

// Takes the same text with the color rule on and off and compares the two pictures pixel by pixel.
// The plain picture tells which pixels belong to glyphs; those in the quotes must turn red, and
// the rest must not change.
TEST_F(QuotePaneTest, AQuotedLineAndAQuoteInsideALineShowInTheQuotesColor) {
    TColorMemo& memo = *form->Memo1;
    ASSERT_TRUE(memo.isVisible());
    memo.SetText("Hello\r\n> quoted\r\na > b");
    const QImage colored = onScreen(*form);
    memo.ColorRules().Items(0).Enabled = false;
    form->repaint();
    memo.viewport()->repaint();
    const QImage plain = onScreen(*form);
    memo.ColorRules().Items(0).Enabled = true;

    // The pictures show the whole form, so the cells are moved from viewport to form coordinates.
    // The quotes are all of "> quoted" and the "> b" of "a > b".
    const QPoint viewport = memo.viewport()->mapTo(form.get(), QPoint(0, 0));
    const QRegion quotes = QRegion(cells(1, 0, 7).translated(viewport)) + cells(2, 2, 4).translated(viewport);
    const QRect hello = cells(0, 0, 4).translated(viewport);
    // Accepts smoothed glyph edges too: 255,128,128 is red mixed with white and passes, while the
    // gray 128,128,128 does not.
    const auto isRed = [](QRgb c) { return qRed(c) > qGreen(c) && std::abs(qGreen(c) - qBlue(c)) <= 2; };
    // RGB32 pixels read back with alpha 0xFF, so white is 0xFFFFFFFF.
    const auto isBackground = [](QRgb c) { return c == 0xFFFFFFFF; };
    int quoteGlyphPixels = 0;
    int helloGlyphPixels = 0;
    int wrong = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb was = plain.pixel(x, y);
            const QRgb is = colored.pixel(x, y);
            // The rule for pixels outside the quotes, and for their background: unchanged.
            bool ok = was == is;
            if (quotes.contains(QPoint(x, y)) && !isBackground(was)) {
                ++quoteGlyphPixels;
                ok = isRed(is);
            }
            if (hello.contains(QPoint(x, y)) && !isBackground(was)) {
                ++helloGlyphPixels;
                // Besides being unchanged, the plain text must be pure gray.
                ok = ok && qRed(is) == qGreen(is) && qGreen(is) == qBlue(is);
            }
            if (!ok && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " was " << std::hex << was << ", is " << is;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Without these minimums, empty or misplaced cells would let the test pass with no glyph
    // examined.
    EXPECT_GT(quoteGlyphPixels, 50);
    EXPECT_GT(helloGlyphPixels, 30);
}

TEST_F(QuotePaneTest, ReturnThenBackSpaceInAPaneOfOneToThreeLines) {
    TColorMemo& memo = *form->Memo1;
    const std::string text = "> one\r\n> two\r\n> three\r\n> four";
    const qreal lineHeight = QFontMetricsF(memo.font()).height();
    for (int lines = 1; lines <= 3; ++lines) {
        SCOPED_TRACE(std::to_string(lines) + " lines high");
        // Higher than wanted first, then lower until the pane holds no more.
        form->resize(400, 400);
        // The loop below only shrinks the form, so the pane must first be higher than the limit.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return memo.viewport()->height() > lineHeight * (lines + 1); }, Patience));
        // Stops once the pane is lower than lines + 1 line heights: for two lines of 15 pixels,
        // below 45. The wait lets the layout follow each resize.
        for (int height = 400; height > 100 && memo.viewport()->height() >= lineHeight * (lines + 1);
             height -= 5) {
            form->resize(400, height);
            QTest::qWait(20);
        }
        // Catches a loop that ended at the form's lowest height instead, with the pane still too
        // high.
        ASSERT_LT(memo.viewport()->height(), lineHeight * (lines + 1));
        memo.SetText(text);
        memo.setFocus();
        // The text is ASCII, so its byte count is also the position at its end.
        memo.SetSelStart(static_cast<std::int32_t>(text.size()));
        memo.ensureCursorVisible();
        // Return adds a line at the bottom and Backspace removes it, so each round should end
        // where it began. The second round starts from a freshly painted pane.
        for (int round = 0; round < 2; ++round) {
            QTest::keyClick(&memo, Qt::Key_Return);
            QTest::keyClick(&memo, Qt::Key_Backspace);
            const QImage is = onScreen(*memo.viewport());
            memo.viewport()->repaint();
            EXPECT_TRUE(sameImage(is, onScreen(*memo.viewport())));
        }
        EXPECT_EQ(memo.Text(), text);
    }
}

} // namespace
