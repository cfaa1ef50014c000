// Which keys, mouse buttons and text changes start which pass; hot-spot hover and click.
#include "tests/colmemo/widget/memo_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace {

// Values of the flag PaintColors takes, as handlerPasses() lists them: true limits the pass to the
// caret's line.
constexpr bool Full = false;
constexpr bool CaretLine = true;

// Starts each test with a quote rule, a two-line text and the caret between "o" and "n" of the
// first line. handlerPasses() adds up passes until settle() is called, so a test settles before
// the action it wants to measure.
class InputPassTest : public MemoTest {
  protected:
    // One key event as the toolkit delivers it; QTest's own also press and release the modifiers.
    void sendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&memo, &event);
    }
    // The modifiers travel only as flags on the two events. No event for the modifier key itself
    // is sent, so a test can decide on its own when Shift goes down and up.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        sendKey(QEvent::KeyPress, key, modifiers);
        sendKey(QEvent::KeyRelease, key, modifiers);
    }

    void SetUp() override {
        MemoTest::SetUp();
        // Without a rule or an active hot spot the memo runs no pass at all, and the tests that
        // expect one would see an empty list.
        AddQuoteRule(memo);
        memo.SetText("> one\r\ntwo");
        memo.SetSelStart(3);
        // Comes last, so that passes started by the new text and caret are not counted in the
        // test.
        settle();
    }
};

// Each row is one user or program action with the exact list of passes it must start. Number and
// order count as well as kind: a key click is a press and a release, yet typing X may give only
// one entry.
TEST_F(InputPassTest, EachEditStartsThePassItNeeds) {
    const struct {
        const char* what;
        bool redrawAlways;
        std::function<void(ObservedMemo&)> act;
        std::vector<bool> passes;
    } rows[] = {
        {"typing one character re-colors the caret's line",
         false,
         [](ObservedMemo& m) { QTest::keyClick(&m, Qt::Key_X); },
         {CaretLine}},
        {"a new line re-colors everything",
         false,
         [](ObservedMemo& m) { QTest::keyClick(&m, Qt::Key_Return); },
         {Full}},
        {"deleting backwards re-colors everything",
         false,
         [](ObservedMemo& m) { QTest::keyClick(&m, Qt::Key_Backspace); },
         {Full}},
        {"deleting forwards re-colors everything",
         false,
         [](ObservedMemo& m) { QTest::keyClick(&m, Qt::Key_Delete); },
         {Full}},
        {"pasting re-colors everything",
         false,
         [](ObservedMemo& m) {
             // The clipboard is shared by the whole application, so the row fills it right before
             // pasting and relies on nothing left there earlier.
             QGuiApplication::clipboard()->setText("pasted");
             QTest::keyClick(&m, Qt::Key_V, Qt::ControlModifier);
         },
         {Full}},
        {"with RedrawAlways typing re-colors everything",
         true,
         [](ObservedMemo& m) { QTest::keyClick(&m, Qt::Key_X); },
         {Full}},
        {"loading a line re-colors everything",
         false,
         [](ObservedMemo& m) { m.Lines().Add("> three"); },
         {Full}},
        {"moving the caret without a selection starts no pass",
         false,
         [](ObservedMemo& m) { QTest::keyClick(&m, Qt::Key_Left); },
         {}},
    };
    for (const auto& row : rows) {
        // Text, caret and RedrawAlways are set anew for each row, since the row before has edited
        // the text and may have left RedrawAlways on. Settling after that drops the passes the
        // reset itself started.
        memo.SetText("> one\r\ntwo");
        memo.SetSelStart(3);
        memo.RedrawAlways = row.redrawAlways;
        settle();
        row.act(memo);
        EXPECT_EQ(memo.handlerPasses(), row.passes) << row.what;
    }
}

// Two steps to the right from 3 select "ne", characters 3 and 4. The pass is put off while the
// selection grows, and the release of Shift then brings a single full one for both steps.
TEST_F(InputPassTest, ShiftHeldStartsNoPassUntilItIsReleased) {
    sendKey(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    pressKey(Qt::Key_Right, Qt::ShiftModifier);
    pressKey(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(memo.SelLength(), 2);
    EXPECT_TRUE(memo.handlerPasses().empty());
    sendKey(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(memo.handlerPasses(), std::vector<bool>{Full});
}

// The selection covers characters 1 to 3, so its end is 4. A plain Left drops the selection there
// and then moves, which leaves the caret at 3. With Shift the moving end goes from 4 to 3 while
// the start stays at 1, so two characters remain selected.
TEST_F(InputPassTest, ANavigationKeyFirstPutsTheCaretAtTheSelectionsEnd) {
    memo.SetSelStart(1);
    memo.SetSelLength(3);
    settle();
    pressKey(Qt::Key_Left);
    EXPECT_EQ(memo.handlerPasses(), std::vector<bool>{Full});
    EXPECT_EQ(memo.SelLength(), 0);
    EXPECT_EQ(memo.SelStart(), 3) << "from the end (4), one to the left";

    memo.SetSelStart(1);
    memo.SetSelLength(3);
    settle();
    pressKey(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(memo.handlerPasses().empty()) << "with a modifier the key is left to the memo";
    EXPECT_EQ(memo.SelLength(), 2);
}

TEST_F(InputPassTest, KeyHandlersSeeTheKeyAndMaySwallowIt) {
    std::vector<int> downs;
    // The key arrives by reference, and setting it to 0 stops it from reaching the memo. Ctrl+A
    // would otherwise select the whole text, which makes the selection length a good witness.
    memo.OnKeyDown = [&](TColorMemo&, int& key, TShiftState shift) {
        downs.push_back(key);
        EXPECT_EQ(shift, ssCtrl);
        key = 0;
    };
    pressKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(downs, std::vector<int>{'A'});
    EXPECT_EQ(memo.SelLength(), 0) << "select-all never reached the memo";
}

TEST_F(InputPassTest, APlainLeftPressAndAnyLeftReleaseStartAFullPass) {
    // A point just inside character 1, in viewport coordinates. The mouse events go to the
    // viewport because that is the widget which receives them in a Qt scroll area.
    const QPoint at = memo.Platform().CharPos(1).toPoint() + QPoint(1, 3);
    QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(memo.handlerPasses(), std::vector<bool>{Full});
    QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, at);
    // The list still holds the pass of the press, so the release has added the second entry.
    EXPECT_EQ(memo.handlerPasses(), (std::vector<bool>{Full, Full}));
    settle();
    QTest::mousePress(memo.viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_TRUE(memo.handlerPasses().empty()) << "a press with Shift extends the selection: no pass";
    QTest::mouseRelease(memo.viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_EQ(memo.handlerPasses(), std::vector<bool>{Full});
    settle();
    QTest::mouseClick(memo.viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(memo.handlerPasses().empty());
}

// The length counts both characters of a line break: 5 + 2 + 3 makes 10. Adding "x" brings another
// break and one character, hence 13. No pass is called for here; the change alone must update both
// fields.
TEST_F(InputPassTest, TheChangeRepaintRemembersTheLinesAndTheTextEnd) {
    EXPECT_EQ(memo.LastLineCount, 2);
    EXPECT_EQ(memo.LastTextLength, 10);
    memo.Lines().Add("x");
    // The last line had no line break, so "x" goes on a line of its own.
    EXPECT_EQ(memo.Text(), "> one\r\ntwo\r\nx");
    EXPECT_EQ(memo.LastLineCount, 3);
    EXPECT_EQ(memo.LastTextLength, 13);
}

// Runs with hot spots on and no color rule. The markers count as characters: 0x1E is at 4, "here"
// at 5 to 8, 0x1F at 9, and the second line begins at 16. Tests name places in the text by these
// indexes.
class HotSpotTest : public MemoTest {
  protected:
    std::vector<std::string> clicked;

    void SetUp() override {
        MemoTest::SetUp();
        memo.HotSpot().Active = true;
        memo.SetText("see \x1Ehere\x1F now\r\nplain");
        memo.OnHotSpotClick = [this](TColorMemo& sender, const std::string& text) {
            EXPECT_EQ(&sender, &memo);
            clicked.push_back(text);
        };
    }
    // The middle of the character at index.
    QPoint pointAt(std::int32_t index) const {
        // The middle is taken between this position and the next, so both must be on the same
        // line; across a line break the point would land somewhere else.
        const QPointF left = memo.Platform().CharPos(index);
        const QPointF right = memo.Platform().CharPos(index + 1);
        return QPointF((left.x() + right.x()) / 2, left.y() + memo.Platform().LineHeight() / 2).toPoint();
    }
    // Sends the move straight to the viewport with no button down. The event is handled before the
    // call returns, so the cursor can be checked at once.
    void moveTo(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, memo.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(memo.viewport(), &move);
    }
    void clickAt(std::int32_t index, Qt::MouseButton button = Qt::LeftButton) {
        // The move has to come first, because a release reports a hot spot only while the hand is
        // showing.
        moveTo(pointAt(index));
        QTest::mouseClick(memo.viewport(), button, {}, pointAt(index));
    }
};

TEST_F(HotSpotTest, ThePointerTurnsIntoTheHandOverAHotSpotAndBackOffIt) {
    moveTo(pointAt(6));
    EXPECT_EQ(memo.Cursor(), crHand);
    // The hand is a bitmap cursor, not one of Qt's standard shapes, so only its kind is compared.
    // Off the hot spot the viewport has the usual text cursor, although Cursor() says crDefault.
    EXPECT_EQ(memo.viewport()->cursor().shape(), Qt::BitmapCursor);
    moveTo(pointAt(1));
    EXPECT_EQ(memo.Cursor(), crDefault);
    EXPECT_EQ(memo.viewport()->cursor().shape(), Qt::IBeamCursor);
}

// The two markers are treated differently: the sensitive part runs from 5 to 9, so it takes in the
// end marker but not the begin marker at 4. The reported text has neither of them.
TEST_F(HotSpotTest, ClicksReportTheTextBetweenTheMarkers) {
    const struct {
        const char* what;
        std::int32_t index;
        Qt::MouseButton button;
        std::vector<std::string> reported;
    } rows[] = {
        {"a character of the text", 6, Qt::LeftButton, {"here"}},
        {"the end marker", 9, Qt::LeftButton, {"here"}},
        {"the right button", 5, Qt::RightButton, {"here"}},
        {"the begin marker", 4, Qt::LeftButton, {}},
        {"plain text", 11, Qt::LeftButton, {}},
        {"another line", 16, Qt::LeftButton, {}},
    };
    for (const auto& row : rows) {
        clicked.clear();
        clickAt(row.index, row.button);
        EXPECT_EQ(clicked, row.reported) << row.what;
    }
}

TEST_F(HotSpotTest, WithoutTheHandAReleaseReportsNothing) {
    // The last move seen was over plain text, so the hand is off when the button goes up over
    // "here".
    moveTo(pointAt(1));
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, pointAt(6));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(HotSpotTest, InactiveHotSpotsLeaveTheCursorAlone) {
    memo.HotSpot().Active = false;
    moveTo(pointAt(6));
    EXPECT_EQ(memo.Cursor(), crDefault);
    clickAt(6);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(HotSpotTest, TheMouseEventsComeAfterTheMemosOwnWork) {
    std::vector<std::string> order;
    memo.OnMouseMove = [&](TColorMemo& m, TShiftState, int, int) {
        // Reads the cursor inside the handler, which shows that it was already switched when the
        // event was raised.
        order.push_back(m.Cursor() == crHand ? "move over" : "move off");
    };
    memo.OnMouseUp = [&](TColorMemo&, TMouseButton button, TShiftState, int, int) {
        order.push_back(button == TMouseButton::mbLeft ? "up left" : "up other");
    };
    // Takes the place of the handler from SetUp, so the click lands in the same list as the other
    // events and their order can be compared.
    memo.OnHotSpotClick = [&](TColorMemo&, const std::string& text) { order.push_back("click " + text); };
    clickAt(6);
    EXPECT_EQ(order, (std::vector<std::string>{"move over", "up left", "click here"}));
}

} // namespace
