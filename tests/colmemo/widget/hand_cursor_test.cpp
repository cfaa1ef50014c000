/*
 * Checks that the hand image has its hot spot on the topmost pixels of the finger, and that the
 * cursor table returns this cursor for crHand once it is registered, but nothing for crDefault.
 */
#include "colmemo/widget/cursor_table.h"
#include "colmemo/widget/hand_cursor.h"

#include <gtest/gtest.h>

namespace {

TEST(HandCursor, TheHotSpotIsTheTipOfTheFinger) {
    const QImage hand = colmemo::HandCursorImage();
    const QPoint tip = colmemo::HandCursorHotSpot();
    // Asserted first, because the loops below read columns up to 31.
    ASSERT_EQ(hand.size(), QSize(32, 32));
    EXPECT_EQ(hand.pixelColor(tip), QColor(Qt::black));
    // Nothing of the hand stands above the tip.
    for (int y = 0; y < tip.y(); ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(hand.pixelColor(x, y).alpha(), 0) << x << "," << y;
    // Below the tip the finger is filled.
    EXPECT_EQ(hand.pixelColor(tip + QPoint(0, 2)), QColor(Qt::white));
}

TEST(HandCursor, IsCursorNumberOne) {
    colmemo::RegisterHandCursor();
    const std::optional<QCursor> hand = colmemo::CursorOf(crHand);
    ASSERT_TRUE(hand.has_value());
    EXPECT_EQ(hand->hotSpot(), colmemo::HandCursorHotSpot());
    EXPECT_FALSE(colmemo::CursorOf(crDefault).has_value());
}

} // namespace
