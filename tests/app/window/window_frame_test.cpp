// Form1's outer bounds under a window manager that frames it: the creation values hold, and what
// is read can be written back unchanged, also after the stacking changes.
#include "app/window/pvx_u1.h"
#include "platform/widgets/handler_guard.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/patience.h"
#include "tests/platform/temp_folder.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The window manager answers on its own time, so states are polled for up to Patience and not read
// once. Form1's Bounds() is the rectangle including the frame, while geometry() is the client area
// inside it.
class WindowFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No test here expects an error, so any message fails the running test.
        platform::SetErrorDialog([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
        form->show();
        // Without a frame the outer and client rectangles coincide and the bounds checks could not
        // tell them apart. A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return framed(); }, Patience)) << "the window got no frame";
    }
    void TearDown() override {
        form.reset();
        platform::SetErrorDialog({});
    }

    // Qt reports equal sizes until the window manager has added its frame.
    bool framed() const { return form->frameGeometry().size() != form->geometry().size(); }
    ::testing::AssertionResult boundsAre(const QRect& bounds) const {
        if (QTest::qWaitFor([&] { return form->Bounds() == bounds; }, Patience))
            return ::testing::AssertionSuccess();
        // On failure both rectangles are printed, which shows whether the frame or the client area
        // slipped.
        const QRect b = form->Bounds();
        const QRect c = form->geometry();
        return ::testing::AssertionFailure()
               << "outer bounds " << b.x() << "," << b.y() << " " << b.width() << "x" << b.height()
               << ", client " << c.x() << "," << c.y() << " " << c.width() << "x" << c.height();
    }

    // The window manager's record of the window's states, as xprop prints it.
    QString netWmState() const {
        // Asking a separate program gives the state as the window manager set it, not what Qt
        // believes it requested.
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(form->winId()), QStringLiteral("_NET_WM_STATE")});
        if (!xprop.waitForFinished(Patience)) return QStringLiteral("xprop did not answer");
        return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
    }
    ::testing::AssertionResult aboveIs(bool above) const {
        const auto isAbove = [&] { return netWmState().contains(QStringLiteral("_NET_WM_STATE_ABOVE")); };
        if (QTest::qWaitFor([&] { return isAbove() == above; }, Patience))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << netWmState().toStdString();
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

TEST_F(WindowFrameTest, CreationBoundsAreTheFramesAndTheClientAreaGivesWay) {
    EXPECT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
    // The 597 by 434 pixels include the frame, so the client area must be smaller both ways.
    EXPECT_LT(form->width(), 597);
    EXPECT_LT(form->height(), 434);
}

TEST_F(WindowFrameTest, BoundsReadCanBeWrittenBackUnchanged) {
    const QRect wanted(100, 200, 440, 300);
    form->SetBounds(wanted);
    ASSERT_TRUE(boundsAre(wanted));
    for (int round = 0; round < 3; ++round) {
        // If reading gave the outer size and writing took it as the client size, the window would
        // grow each round: with 20 pixels of frame, a height of 300 would become 320, then 340,
        // then 360. Repeating makes even a small drift visible.
        form->SetBounds(form->Bounds());
        EXPECT_TRUE(boundsAre(wanted)) << "round " << round;
    }
}

TEST_F(WindowFrameTest, ChangingTheStackingKeepsTheBounds) {
    ASSERT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
    // setChecked() alone does not restack the window here; StackAsChecked() is called to apply the
    // item's state.
    form->AlwaysOnTop1->setChecked(false);
    form->StackAsChecked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(); }, Patience));
    EXPECT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
    form->AlwaysOnTop1->setChecked(true);
    form->StackAsChecked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(); }, Patience));
    EXPECT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
}

TEST_F(WindowFrameTest, AlwaysOnTopOffAndOnChangesTheWindowManagersStateAndKeepsTheFrame) {
    ASSERT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
    ASSERT_TRUE(aboveIs(true)) << "on top at creation";
    const QRect client = form->geometry();
    // Qt may replace the native window when its flags change, which would give it a new id. The id
    // and the client area from before the first switch are compared after every one.
    const WId window = form->winId();
    for (const bool onTop : {false, true, false, true}) {
        SCOPED_TRACE(onTop ? "on" : "off");
        form->AlwaysOnTop1->trigger();
        EXPECT_EQ(form->AlwaysOnTop1->isChecked(), onTop);
        // Waits until the window manager has recorded the new state, so the bounds below are read
        // after the change and not before it.
        EXPECT_TRUE(aboveIs(onTop));
        EXPECT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
        EXPECT_EQ(form->geometry(), client) << "the same frame around the same client area";
        EXPECT_EQ(form->winId(), window) << "the same window, not a new one";
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_TRUE(form->Language1->actions().isEmpty());
}

} // namespace
