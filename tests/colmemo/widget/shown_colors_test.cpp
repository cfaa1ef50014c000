// The colored pixels on the screen set against those of a fresh paint.
#include "colmemo/widget/shown_colors.h"

#include <gtest/gtest.h>

namespace {

using colmemo::PieceLook;
using colmemo::ShownColors;

constexpr ShownColors::Look red{0xFFFF0000, PieceLook::Plain};
// Same color as red, so only the PieceLook can make these two differ.
constexpr ShownColors::Look redUnderlined{0xFFFF0000, PieceLook::Underlined};
constexpr ShownColors::Look blue{0xFF0000FF, PieceLook::Plain};

TEST(ShownColors, DifferencesAreThePixelsWhoseLookChanges) {
    const QRect line(0, 0, 100, 10);
    const QRect word(0, 0, 30, 10);
    const struct {
        const char* what;
        std::vector<std::pair<ShownColors::Look, QRect>> shown, wanted;
        // The pixels to paint again: those colored on one side only, and those colored on both
        // sides with different looks. For the run that grew, the 30 columns already shown drop out
        // and columns 30 to 99 remain.
        QRegion differing;
    } rows[] = {
        {"the same look on the same pixels", {{red, line}}, {{red, line}}, QRegion()},
        {"a run that grew", {{red, word}}, {{red, line}}, QRegion(line).subtracted(word)},
        {"a run that went", {{red, line}}, {}, QRegion(line)},
        {"a run that came", {}, {{blue, word}}, QRegion(word)},
        {"another color on the same pixels", {{red, line}}, {{blue, line}}, QRegion(line)},
        {"underlined now", {{red, word}}, {{redUnderlined, word}}, QRegion(word)},
    };
    for (const auto& row : rows) {
        ShownColors shown;
        ShownColors wanted;
        for (const auto& [look, pixels] : row.shown)
            shown.Add(look, pixels);
        for (const auto& [look, pixels] : row.wanted)
            wanted.Add(look, pixels);
        EXPECT_EQ(shown.Differences(wanted), row.differing) << row.what;
    }
}

TEST(ShownColors, ColorsGoWithARepaintAndMoveWithAScroll) {
    const QRect viewport(0, 0, 100, 50);
    ShownColors shown;
    shown.Add(red, QRect(0, 0, 100, 20));
    shown.Repainted(QRect(0, 0, 100, 10));
    // Set against an empty ShownColors, the differences are all pixels that still count as
    // colored, here rows 10 to 19.
    EXPECT_EQ(shown.Differences({}), QRegion(0, 10, 100, 10)) << "the repainted part is plain";
    // Rows 10 to 19 move to 45 to 54; the viewport ends after row 49, so five rows are left.
    shown.Scrolled(0, 35, viewport);
    EXPECT_EQ(shown.Differences({}), QRegion(0, 45, 100, 5)) << "moved down, cut by the viewport's edge";
    // Columns 0 to 99 move to -90 to 9, and the cut at the left edge leaves ten.
    shown.Scrolled(-90, 0, viewport);
    EXPECT_EQ(shown.Differences({}), QRegion(0, 45, 10, 5)) << "moved left";
}

} // namespace
