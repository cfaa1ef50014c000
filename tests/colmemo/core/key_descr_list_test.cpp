/*
 * Checks the record list that scans write into and the memo's side of a scan. Take hands out the
 * record at an index or appends a zeroed one, so a list can be refilled without being emptied
 * first, and records keep their addresses as the list grows. The host owns the draw buffer, sized
 * by ColorLimMax, and the covered range, which records can only widen.
 */
#include "colmemo/core/key_descr_list.h"
#include "colmemo/core/key_scan_host.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TKeyDescrList, TakeReusesRecordsAndAppendsOnePastTheEnd) {
    TKeyDescrList list;
    list.SetCapacity(100);
    EXPECT_GE(list.Capacity(), 100);

    TKeyDescr& first = list.Take(0);
    EXPECT_EQ(list.Count(), 1);
    first.KeyStart = 5;
    EXPECT_EQ(&list.Take(0), &first) << "an index below the count reuses the record";

    struct Case {
        const char* catches;
        std::int32_t index;
    };
    // The order matters: the count is 1 at the first case, which makes index 1 equal to it, and 2
    // at the second, which puts 7 past it.
    for (Case c :
         {Case{"index equal to the count", 1}, Case{"index past the count", 7}, Case{"negative index", -1}}) {
        std::int32_t before = list.Count();
        TKeyDescr& appended = list.Take(c.index);
        EXPECT_EQ(list.Count(), before + 1) << c.catches;
        EXPECT_EQ(&list[before], &appended) << c.catches << ": one record, at the end";
        EXPECT_EQ(appended.KeyStart, 0) << c.catches << ": new records start zeroed";
    }
}

TEST(TKeyDescrList, RecordsStayWhereTheyAreWhileTheListGrows) {
    TKeyDescrList list;
    TKeyDescr& first = list.Take(0);
    // Storage that moved its records while growing would leave the reference first pointing at
    // freed memory.
    for (int i = 1; i < 1000; ++i)
        list.Take(i);
    EXPECT_EQ(&list[0], &first);
}

TEST(TKeyDescrList, MarkAllVacantTouchesOnlyKeyStart) {
    TKeyDescrList list;
    list.Take(0) = TKeyDescr{1, 2, 3, 4, 1};
    list.Take(1) = TKeyDescr{5, 6, 7, 8, 0};
    list.MarkAllVacant();
    EXPECT_EQ(list[0].KeyStart, VacantKeyStart);
    EXPECT_EQ(list[1].KeyStart, VacantKeyStart);
    // The other fields survive, so vacancy shows in KeyStart alone.
    EXPECT_EQ(list[1].KeyEnd, 6);
}

TEST(TKeyDescrList, IndexingOutsideTheListThrows) {
    TKeyDescrList list;
    list.Take(0);
    EXPECT_THROW(list[1], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
}

TEST(TKeyScanHost, ColorLimMaxOwnsADrawBufferOfThatSize) {
    TKeyScanHost memo;
    EXPECT_EQ(memo.ColorLimMax(), 0);
    EXPECT_TRUE(memo.DrawBuffer().empty());

    memo.SetColorLimMax(3);
    ASSERT_EQ(memo.DrawBuffer().size(), 3u);
    TKeyDescr* buffer = memo.DrawBuffer().data();
    memo.SetColorLimMax(3);
    EXPECT_EQ(memo.DrawBuffer().data(), buffer) << "the same value keeps the buffer";

    memo.SetColorLimMax(5);
    EXPECT_EQ(memo.DrawBuffer().size(), 5u);
    memo.SetColorLimMax(0);
    EXPECT_TRUE(memo.DrawBuffer().empty());
    memo.SetColorLimMax(-4);
    EXPECT_EQ(memo.ColorLimMax(), -4) << "a negative value is stored";
    EXPECT_TRUE(memo.DrawBuffer().empty());
}

TEST(TKeyScanHost, CoveredRangeWidensToEveryRecord) {
    struct Case {
        const char* catches;
        std::int32_t low, high; // before
        TKeyDescr record;
        std::int32_t expectedLow, expectedHigh;
    };
    // -1 stands for no range yet: a plain minimum of -1 and 4 would stay at -1. The inverted
    // record 3..2 still counts by each end: min(5, 3) is 3 and max(8, 2) is 8.
    const Case cases[] = {
        {"first record sets both", -1, -1, {4, 9}, 4, 9},
        {"a record inside changes nothing", 2, 20, {4, 9}, 2, 20},
        {"a record below lowers the low end", 5, 20, {4, 9}, 4, 20},
        {"a record above raises the high end", 2, 8, {4, 9}, 2, 9},
        {"an inverted record widens by each end", 5, 8, {3, 2}, 3, 8},
    };
    for (const Case& c : cases) {
        TKeyScanHost memo;
        memo.CoveredLow = c.low;
        memo.CoveredHigh = c.high;
        memo.WidenCoveredRange(c.record);
        EXPECT_EQ(memo.CoveredLow, c.expectedLow) << c.catches;
        EXPECT_EQ(memo.CoveredHigh, c.expectedHigh) << c.catches;
    }
}

} // namespace
