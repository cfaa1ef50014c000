/*
 * Drives the splitters of a small stack of panes with simulated mouse events and checks the
 * resulting heights. A press shows a drag line, moves shift that line alone, and the release gives
 * the pane above its new height while the fill pane takes up the difference. The pane above and
 * the room below both keep at least 30 px.
 */
#include "top_stack_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitterTest, IsAThinBarWithTheSplitPointer) {
    TopStackFixture f;
    EXPECT_EQ(f.splitter1->height(), platform::Splitter::Thickness);
    EXPECT_EQ(f.splitter1->cursor().shape(), Qt::SplitVCursor);
    EXPECT_EQ(f.splitter1->minSize(), 30);
}

TEST(SplitterTest, DragGivesThePaneAboveTheHeightWithinTheLimits) {
    // Room below the stack is 184 px at the start; 30 of it always stays free.
    struct Case {
        const char* what;
        bool lower;
        int dy;
        int above, fill;
    };
    // The pane above and the fill share a fixed sum. For the upper splitter it is 50 + 184 = 234,
    // so the pane can reach 234 - 30 = 204; for the lower one it is 60 + 184 = 244, which gives
    // 214.
    const Case cases[] = {
        {"upper down a little", false, 20, 70, 164},
        {"upper up a little", false, -15, 35, 199},
        {"upper up as far as it goes: 30 px high", false, -1000, 30, 204},
        {"upper down as far as it goes: 30 px left below", false, 1000, 204, 30},
        {"lower up as far as it goes", true, -1000, 30, 214},
        {"lower down as far as it goes: 30 px for the message pane", true, 1000, 214, 30},
        {"no movement keeps the height", true, 0, 60, 184},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A drag changes the heights, so each case needs a new stack to start from the same
        // numbers.
        TopStackFixture f;
        platform::Splitter& splitter = c.lower ? *f.splitter2 : *f.splitter1;
        TopStackFixture::drag(splitter, c.dy);
        EXPECT_EQ(splitter.paneAbove().height(), c.above);
        EXPECT_EQ(f.fill->height(), c.fill);
        EXPECT_EQ(splitter.y(), splitter.paneAbove().geometry().bottom() + 1) << "splitter right below";
    }
}

TEST(SplitterTest, LineFollowsThePointerAndThePaneChangesOnRelease) {
    TopStackFixture f;
    const QPoint start(10, 1);
    QTest::mousePress(f.splitter1, Qt::LeftButton, {}, start);
    EXPECT_TRUE(f.splitter1->dragging());
    EXPECT_TRUE(f.splitter1->dragLine().isVisible());
    EXPECT_EQ(f.splitter1->dragLine().geometry(), QRect(0, 50, 200, 3));

    QTest::mouseMove(f.splitter1, start + QPoint(0, 25));
    EXPECT_EQ(f.splitter1->dragLine().y(), 75);
    EXPECT_EQ(f.a->height(), 50) << "nothing moves before the release";
    // The distance counts from the press, not from the last move: 50 - 40 would be 10, which the
    // limit raises to 30.
    QTest::mouseMove(f.splitter1, start + QPoint(0, -40));
    EXPECT_EQ(f.splitter1->dragLine().y(), 30) << "the line stops at the limit";

    QTest::mouseRelease(f.splitter1, Qt::LeftButton, {}, start + QPoint(0, -40));
    EXPECT_FALSE(f.splitter1->dragging());
    EXPECT_FALSE(f.splitter1->dragLine().isVisible());
    EXPECT_EQ(f.a->height(), 30);
    // The pane below starts after the 30 px pane and the 3 px splitter.
    EXPECT_EQ(f.b->y(), 33);
}

TEST(SplitterTest, DoesNotDragWhileThePaneAboveIsHiddenOrWithOtherButtons) {
    {
        TopStackFixture f;
        f.a->hide();
        f.stack->relayout();
        // The hidden pane must keep its 50 px, because that is the height it takes when shown
        // again.
        TopStackFixture::drag(*f.splitter1, 40);
        EXPECT_EQ(f.a->height(), 50);
        EXPECT_EQ(f.b->y(), 3);
    }
    {
        TopStackFixture f;
        TopStackFixture::drag(*f.splitter1, 40, Qt::RightButton);
        EXPECT_FALSE(f.splitter1->dragLine().isVisible());
        EXPECT_EQ(f.a->height(), 50);
    }
}

} // namespace
