/*
 * Checks the geometry that the stack layout gives its panes in a host of 200 x 300 px. Each test
 * changes visibility or size and then calls relayout before it reads positions, so the results do
 * not depend on when Qt delivers its events.
 */
#include "top_stack_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(TopStackLayoutTest, PanesFollowOneAnotherFromTheTopAndFillTakesTheRest) {
    TopStackFixture f;
    EXPECT_EQ(f.a->geometry(), QRect(0, 0, 200, 50));
    EXPECT_EQ(f.splitter1->geometry(), QRect(0, 50, 200, 3));
    EXPECT_EQ(f.b->geometry(), QRect(0, 53, 200, 60));
    EXPECT_EQ(f.splitter2->geometry(), QRect(0, 113, 200, 3));
    EXPECT_EQ(f.fill->geometry(), QRect(0, 116, 200, 184));
    EXPECT_EQ(f.stack->roomBelow(), 184);
}

TEST(TopStackLayoutTest, HiddenPaneGivesUpItsHeightAndComesBackInItsPlace) {
    TopStackFixture f;
    f.a->hide();
    f.stack->relayout();
    EXPECT_EQ(f.splitter1->y(), 0) << "the splitter moves to the top edge";
    EXPECT_EQ(f.b->y(), 3) << "the pane below follows it";
    // Without pane A, 3 + 60 + 3 = 66 px are taken, which leaves 234 of 300.
    EXPECT_EQ(f.fill->geometry(), QRect(0, 66, 200, 234));

    f.a->show();
    f.stack->relayout();
    EXPECT_EQ(f.a->geometry(), QRect(0, 0, 200, 50)) << "back above the splitter, at its old height";
    EXPECT_EQ(f.splitter1->y(), 50);
    EXPECT_EQ(f.b->y(), 53);
}

TEST(TopStackLayoutTest, WithEveryPaneHiddenOnlyTheSplittersStayAtTheTop) {
    TopStackFixture f;
    for (QWidget* pane : {f.a, f.b, f.fill})
        pane->hide();
    f.stack->relayout();
    EXPECT_EQ(f.splitter1->geometry(), QRect(0, 0, 200, 3));
    EXPECT_EQ(f.splitter2->geometry(), QRect(0, 3, 200, 3));
    // The room is what the two splitters leave, 300 - 6, even though the fill pane is hidden.
    EXPECT_EQ(f.stack->roomBelow(), 294);
}

TEST(TopStackLayoutTest, HeightSetOnAHiddenPaneIsTheOneItTakesWhenShown) {
    TopStackFixture f;
    f.b->hide();
    f.b->resize(f.b->width(), 80);
    f.b->show();
    f.stack->relayout();
    EXPECT_EQ(f.b->geometry(), QRect(0, 53, 200, 80));
    // 53 + 80 + 3 = 136.
    EXPECT_EQ(f.fill->y(), 136);
}

TEST(TopStackLayoutTest, FollowsTheHostsSizeAndNeverGoesNegative) {
    TopStackFixture f;
    // The stack needs 50 + 3 + 60 + 3 = 116 px, so at 100 the remainder would be -16 without a
    // floor at 0.
    f.host->resize(150, 100);
    f.stack->relayout();
    EXPECT_EQ(f.a->width(), 150);
    EXPECT_EQ(f.fill->height(), 0) << "the stacked panes overflow, the fill gets nothing";
    EXPECT_EQ(f.stack->roomBelow(), 0);
}

} // namespace
