/*
 * Sets a window's outer bounds through the keeper and reads them back with a separate function,
 * while the window is hidden and once it is exposed. Both sides must measure the same rectangle.
 */
#include "platform/widgets/outer_bounds.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(OuterBoundsTest, BoundsReadBackAsSetBeforeAndAfterShowing) {
    QWidget window;
    auto* keeper = new platform::OuterBoundsKeeper(window);
    keeper->setBounds(QRect(255, 208, 597, 434));
    EXPECT_EQ(platform::OuterBounds(window), QRect(255, 208, 597, 434));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(platform::OuterBounds(window), QRect(255, 208, 597, 434));
}

TEST(OuterBoundsTest, WhatIsReadCanBeWrittenBackUnchanged) {
    QWidget window;
    auto* keeper = new platform::OuterBoundsKeeper(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    keeper->setBounds(QRect(100, 200, 440, 100));
    const QRect read = platform::OuterBounds(window);
    // If reading left out the frame that writing counts, this round trip would shift or resize the
    // window.
    keeper->setBounds(read);
    EXPECT_EQ(platform::OuterBounds(window), read);
    EXPECT_EQ(read, QRect(100, 200, 440, 100));
}

} // namespace
