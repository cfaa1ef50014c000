// Form1's outer bounds under a window manager that frames it: the creation values hold, and what
// is read can be written back unchanged, also after the stacking changes.
#include "app/pvx_u1.h"
#include "tests/app/window_state.h"
#include "platform/handler_guard.h"
#include "tests/platform/temp_folder.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Patience = 10000; // ms; a wait for the window manager, not a measurement

class WindowFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the form exists, so that an error while it is created fails the test instead
        // of going to a dialog.
        platform::SetErrorDialog([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
        form->show();
        // The frame comes from the window manager some time after show(); bounds compared before
        // that would lack it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return framed(); }, Patience)) << "the window got no frame";
    }
    // The form goes first, while the handler that reports errors as failures is still in place.
    void TearDown() override {
        form.reset();
        platform::SetErrorDialog({});
    }

    // frameGeometry() includes the window manager's frame and geometry() does not, so equal sizes
    // mean that no frame is known yet.
    bool framed() const { return form->frameGeometry().size() != form->geometry().size(); }
    ::testing::AssertionResult boundsAre(const QRect& bounds) const {
        // The window manager may act later than the call that moves the window, so the bounds are
        // polled. The values for the message are read anew after the time has run out.
        if (QTest::qWaitFor([&] { return form->Bounds() == bounds; }, Patience))
            return ::testing::AssertionSuccess();
        const QRect b = form->Bounds();
        const QRect c = form->geometry();
        return ::testing::AssertionFailure()
               << "outer bounds " << b.x() << "," << b.y() << " " << b.width() << "x" << b.height()
               << ", client " << c.x() << "," << c.y() << " " << c.width() << "x" << c.height();
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

TEST_F(WindowFrameTest, CreationBoundsAreTheFramesAndTheClientAreaGivesWay) {
    EXPECT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
    EXPECT_LT(form->width(), 597);
    EXPECT_LT(form->height(), 434);
}

TEST_F(WindowFrameTest, BoundsReadCanBeWrittenBackUnchanged) {
    const QRect wanted(100, 200, 440, 300);
    form->SetBounds(wanted);
    ASSERT_TRUE(boundsAre(wanted));
    // Repeated so that a small error adds up: if reading left out 20 pixels of frame height, 300
    // would become 280, then 260.
    for (int round = 0; round < 3; ++round) {
        form->SetBounds(form->Bounds());
        EXPECT_TRUE(boundsAre(wanted)) << "round " << round;
    }
}

TEST_F(WindowFrameTest, ChangingTheStackingKeepsTheBounds) {
    ASSERT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
    form->AlwaysOnTop1->setChecked(false);
    form->StackAsChecked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(); }, Patience));
    EXPECT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
    form->AlwaysOnTop1->setChecked(true);
    form->StackAsChecked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(); }, Patience));
    EXPECT_TRUE(boundsAre(QRect(255, 208, 597, 434)));
}

} // namespace
