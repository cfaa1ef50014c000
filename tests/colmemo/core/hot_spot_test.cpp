/*
 * Checks the default values of a hot spot and that Assign carries all its fields over to another
 * one.
 */
#include "colmemo/core/hot_spot.h"

#include <gtest/gtest.h>

namespace {

TEST(THotSpot, HasTheDefaultsAndAssignCopiesAllSix) {
    THotSpot defaults;
    EXPECT_EQ(defaults.BeginChar, '\x1E');
    EXPECT_EQ(defaults.EndChar, '\x1F');
    EXPECT_EQ(defaults.Color, 16711680);
    EXPECT_EQ(defaults.MarkerColor, -2147483643);
    EXPECT_FALSE(defaults.Active);
    EXPECT_TRUE(defaults.Underlined);

    THotSpot source;
    // Each value differs from its default, so a field that Assign left out would keep the default
    // and fail below.
    source.BeginChar = '[';
    source.EndChar = ']';
    source.Color = 1;
    source.MarkerColor = 2;
    source.Active = true;
    source.Underlined = false;
    THotSpot target;
    target.Assign(source);
    EXPECT_EQ(target.BeginChar, '[');
    EXPECT_EQ(target.EndChar, ']');
    EXPECT_EQ(target.Color, 1);
    EXPECT_EQ(target.MarkerColor, 2);
    EXPECT_TRUE(target.Active);
    EXPECT_FALSE(target.Underlined);
}

} // namespace
