/*
 * Checks how overlapping key records are flattened into ordered runs that do not overlap. A helper
 * copies the records of a table row into a list, takes the lowest start and highest end as the
 * range, lets ResolveRuns rewrite the list in place, and returns as many leading records as it
 * reported. The table compares these with the expected runs, while the last test calls ResolveRuns
 * directly with a range narrower than its record.
 */
#include "colmemo/widget/color_runs.h"

#include "tests/colmemo/core/key_descr_printing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Red is in the lowest byte and blue in the third, the reverse of QRgb.
constexpr TColor red = 0x0000FF;
constexpr TColor blue = 0xFF0000;
constexpr TColor green = 0x008000;

// Lays records over exactly the range they cover and returns the runs.
std::vector<TKeyDescr> runsOf(const std::vector<TKeyDescr>& records) {
    TKeyDescrList list;
    // -1 stands for a bound not found yet.
    std::int32_t low = -1;
    std::int32_t high = -1;
    for (size_t i = 0; i < records.size(); ++i) {
        list.Take(static_cast<std::int32_t>(i)) = records[i];
        // A vacant record has no real start and would spoil the range. One that ends before it
        // starts still counts: {3, 2} and {2, 4} together give 2 to 4.
        if (records[i].KeyStart == VacantKeyStart) continue;
        if (low < 0 || records[i].KeyStart < low) low = records[i].KeyStart;
        if (high < 0 || records[i].KeyEnd > high) high = records[i].KeyEnd;
    }
    const std::int32_t count = ResolveRuns(list, low, high);
    // The end is marked only where the list is longer than the runs; if they fill it, there is no
    // record left to look at.
    if (list.Count() > count) {
        EXPECT_EQ(list[count].KeyStart, VacantKeyStart) << "the end of the runs is marked";
    }
    return RecordsOf(list, 0, count);
}

TEST(ColorRuns, OverlapsAreSettledByZOrderThenByOrder) {
    const struct {
        const char* what;
        // Each record holds its start, its end (included), color, ZOrder and keyword mark.
        std::vector<TKeyDescr> records;
        std::vector<TKeyDescr> runs;
    } rows[] = {
        {"a quote with a selected character inside it",
         {{4, 7, red, 0, 0}, {6, 6, 0, 254, 0}},
         {{4, 5, red, 0, 0}, {6, 6, 0, 254, 0}, {7, 7, red, 0, 0}}},
        {"the higher ZOrder wins where records overlap, whatever their order",
         {{0, 5, blue, 3, 0}, {2, 3, red, 1, 0}},
         {{0, 5, blue, 3, 0}}},
        {"at equal ZOrder the later record wins",
         {{0, 5, blue, 0, 0}, {2, 3, red, 0, 0}},
         {{0, 1, blue, 0, 0}, {2, 3, red, 0, 0}, {4, 5, blue, 0, 0}}},
        {"neighbours with equal attributes join into one run",
         {{0, 1, red, 0, 0}, {2, 3, red, 0, 0}},
         {{0, 3, red, 0, 0}}},
        {"neighbours that differ only in the keyword mark stay apart",
         {{0, 1, red, 0, 1}, {2, 3, red, 0, 0}},
         {{0, 1, red, 0, 1}, {2, 3, red, 0, 0}}},
        {"a gap between records gives no run",
         {{0, 1, red, 0, 0}, {5, 6, green, 0, 0}},
         {{0, 1, red, 0, 0}, {5, 6, green, 0, 0}}},
        {"vacant records and records that end before they start are skipped",
         {{VacantKeyStart, 9, blue, 9, 0}, {3, 2, blue, 9, 0}, {2, 4, red, 0, 0}},
         {{2, 4, red, 0, 0}}},
        {"nested records show again where the ones above them end",
         {{0, 9, red, 0, 0}, {2, 7, blue, 1, 0}, {4, 5, green, 2, 0}},
         {{0, 1, red, 0, 0}, {2, 3, blue, 1, 0}, {4, 5, green, 2, 0}, {6, 7, blue, 1, 0}, {8, 9, red, 0, 0}}},
        {"a record that ends under a higher one never shows",
         {{0, 5, blue, 2, 0}, {1, 2, red, 1, 0}, {4, 8, green, 0, 0}},
         {{0, 5, blue, 2, 0}, {6, 8, green, 0, 0}}},
        {"a tab splits a run in two",
         {{10, 20, red, 0, 0}, {14, 14, 0, 255, 0}},
         {{10, 13, red, 0, 0}, {14, 14, 0, 255, 0}, {15, 20, red, 0, 0}}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(runsOf(row.records), row.runs) << row.what;
}

TEST(ColorRuns, RecordsReachingOutsideTheCoveredRangeAreCutToIt) {
    TKeyDescrList list;
    list.Take(0) = {0, 100, red, 0, 0};
    // Both ends of the range are included, so the run covers 10, 11 and 12.
    EXPECT_EQ(ResolveRuns(list, 10, 12), 1);
    EXPECT_EQ(list[0], (TKeyDescr{10, 12, red, 0, 0}));
}

} // namespace
