// Where stored bounds come up, on two screens side by side: "wide" (0,0 1280x1024) and "small"
// (1280,0 800x600, the primary one), which leave a region below "small" that no screen shows.
#include "platform/widgets/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

class ScreenPlacementTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running. The expected rectangles hold for this
    // arrangement of screens alone, so the test has to be started on a platform set up with both.
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the test's two screens are missing";
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(1280, 0, 800, 600));
    }
};

struct PlacementCase {
    const char* catches;
    QRect stored;
    QRect placed;
};

// Below the wide screen: 800 + 434 is 1234, which is 210 past 1024, so y becomes 590. Across both:
// from x 1200, 80 columns lie on "wide" and 320 on "small", so x becomes 1280; from x 1000 it is
// 280 against 120, so x becomes 1280 - 400 = 880.
const PlacementCase placementCases[] = {
    {"wholly on the wide screen stands", {100, 100, 597, 434}, {100, 100, 597, 434}},
    {"wholly on the other screen stands", {1300, 50, 400, 300}, {1300, 50, 400, 300}},
    {"flush with both edges of a screen stands", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
    {"off the top left corner moves in, keeping its size", {-100, -50, 300, 200}, {0, 0, 300, 200}},
    {"below the wide screen moves up by what was off", {255, 800, 597, 434}, {255, 590, 597, 434}},
    {"across both screens goes to the one that shows more", {1200, 100, 400, 300}, {1280, 100, 400, 300}},
    {"the same across both, more on the wide one", {1000, 100, 400, 300}, {880, 100, 400, 300}},
    {"larger than its screen shrinks to it", {1300, 0, 1000, 700}, {1280, 0, 800, 600}},
    {"too tall only shrinks only its height", {10, 10, 300, 2000}, {10, 0, 300, 1024}},
    {"one pixel over the edge moves one pixel", {981, 0, 300, 200}, {980, 0, 300, 200}},
};

TEST_F(ScreenPlacementTest, PartlyOffBoundsComeWhollyOntoTheScreenThatShowsMostOfThem) {
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(platform::PlaceOnScreens(c.stored), c.placed);
    }
}

TEST_F(ScreenPlacementTest, BoundsNoScreenShowsComeUpCentredOnThePrimaryScreenAtTheirSize) {
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The first rectangle is far from everything. The second lies within the rectangle around both
    // screens but below "small", so a check against that joined area would wrongly let it stand.
    for (const QRect stored : {QRect(30000, -30000, 300, 200), QRect(1300, 700, 300, 200)}) {
        SCOPED_TRACE(stored.y());
        const QRect placed = platform::PlaceOnScreens(stored);
        EXPECT_EQ(placed.size(), stored.size());
        EXPECT_EQ(placed.center(), centre);
    }
}

// Bounds equal to the placed ones count as untouched and give back the stored ones. A difference
// in position or size makes the current bounds the ones to store.
TEST_F(ScreenPlacementTest, WhatGoesBackIsWhatWasStoredUntilTheWindowMoves) {
    const QRect stored(255, 800, 597, 434);
    const platform::PlacedBounds bounds(stored);
    EXPECT_EQ(bounds.placed(), QRect(255, 590, 597, 434));
    EXPECT_EQ(bounds.toStore(bounds.placed()), stored) << "a start on another screen keeps the user's bounds";
    EXPECT_EQ(bounds.toStore(QRect(300, 590, 597, 434)), QRect(300, 590, 597, 434)) << "moved by the user";
    EXPECT_EQ(bounds.toStore(QRect(255, 590, 500, 434)), QRect(255, 590, 500, 434)) << "resized by the user";
}

} // namespace
