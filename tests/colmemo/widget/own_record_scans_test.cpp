/*
 * Runs the scans that turn hot spot markers and tabs in a text into key records, each test with a
 * fresh host, list and hot spot setting. The fixture copies the text to the heap and passes the
 * scan a start, a position to scan from and the text's length as limit. The tests then compare the
 * returned record count with what stands in the list.
 */
#include "colmemo/widget/own_record_scans.h"

#include "tests/colmemo/core/key_descr_printing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr TColor white = 0xFFFFFF;

class OwnRecordScanTest : public ::testing::Test {
  protected:
    TKeyScanHost host;
    TKeyDescrList list;
    THotSpot hotSpot;
    std::unique_ptr<char[]> text; // exactly the scanned text, so a read at the limit is caught

    void SetUp() override {
        hotSpot.Active = true;
        hotSpot.MarkerColor = white;
    }
    // The block is zeroed when made, so a zero byte follows the copied text. A further call frees
    // the previous block, so pointers from an earlier call must not be used after it.
    const char* hold(const std::string& content) {
        text = std::make_unique<char[]>(content.size() + 1);
        std::memcpy(text.get(), content.data(), content.size());
        return text.get();
    }
    std::int32_t scanHotSpots(const std::string& content, size_t from = 0) {
        const char* start = hold(content);
        return ScanHotSpotRecords(hotSpot, host, 0, start, start + from,
                                  static_cast<std::int32_t>(content.size()), list);
    }
};

TEST_F(OwnRecordScanTest, AHotSpotGivesItsMarkersAndItsText) {
    EXPECT_EQ(scanHotSpots("see \x1Ehere\x1F now"), 3);
    EXPECT_EQ(RecordsOf(list, 0, 3), (std::vector<TKeyDescr>{
                                         {4, 4, white, HotSpotMarkerZOrder, 0},
                                         {5, 8, clBlue, HotSpotTextZOrder, 0},
                                         {9, 9, white, HotSpotMarkerZOrder, 0},
                                     }));
    // The covered range includes both markers: begin marker at 4, text at 5 to 8, end marker at 9.
    EXPECT_EQ(host.CoveredLow, 4);
    EXPECT_EQ(host.CoveredHigh, 9);
}

TEST_F(OwnRecordScanTest, ABeginMarkerWithoutEndEndsTheScanAndFreesItsRecord) {
    // The literals are split because a and b are hex digits and would be read as part of the \x1E
    // escape. The second begin marker, at 4, finds no end, so its record stays in the list as a
    // vacant fourth entry that the returned 3 leaves out.
    EXPECT_EQ(scanHotSpots("\x1E"
                           "a\x1F \x1E"
                           "b"),
              3);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3].KeyStart, VacantKeyStart);
}

TEST_F(OwnRecordScanTest, EqualMarkersPairUpInOrder) {
    hotSpot.BeginChar = '|';
    hotSpot.EndChar = '|';
    // With one character for both roles, the markers at 0 and 2 form the first pair and those at 4
    // and 6 the second. The space at 3 lies between pairs and gets no record.
    EXPECT_EQ(scanHotSpots("|a| |b|"), 6);
    EXPECT_EQ(list[1], (TKeyDescr{1, 1, clBlue, HotSpotTextZOrder, 0}));
    EXPECT_EQ(list[4], (TKeyDescr{5, 5, clBlue, HotSpotTextZOrder, 0}));
}

TEST_F(OwnRecordScanTest, AdjacentMarkersGiveATextRecordThatColorsNothing) {
    // The text record is still written, so a hot spot gives three records even when empty; its end
    // lies before its start.
    EXPECT_EQ(scanHotSpots("\x1E\x1F"), 3);
    EXPECT_LT(list[1].KeyEnd, list[1].KeyStart);
}

TEST_F(OwnRecordScanTest, AMarkerAboveTheScanStartIsNotSeen) {
    // Scanning starts at index 4, the line feed, past the begin marker at 0. The end marker at 7
    // opens nothing by itself.
    EXPECT_EQ(scanHotSpots("\x1E"
                           "ab\r\ncd\x1F",
                           4),
              0);
}

TEST_F(OwnRecordScanTest, NothingIsWrittenWhileHotSpotsAreInactiveOrHaveNoBeginCharacter) {
    hotSpot.Active = false;
    EXPECT_EQ(scanHotSpots("\x1E"
                           "a\x1F"),
              0);
    hotSpot.Active = true;
    hotSpot.BeginChar = '\0';
    EXPECT_EQ(scanHotSpots("\x1E"
                           "a\x1F"),
              0);
    // The list is not cleared between the two scans, so this covers both.
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(OwnRecordScanTest, EveryTabGetsARecordOfItsOwn) {
    // The tabs at 3 and 4 touch, yet must give two records and not one from 3 to 4.
    const std::string content = "a\tb\t\tc";
    const char* start = hold(content);
    EXPECT_EQ(ScanTabRecords(white, host, 0, start, start, static_cast<std::int32_t>(content.size()), list),
              3);
    EXPECT_EQ(RecordsOf(list, 0, 3), (std::vector<TKeyDescr>{
                                         {1, 1, white, TabZOrder, 0},
                                         {3, 3, white, TabZOrder, 0},
                                         {4, 4, white, TabZOrder, 0},
                                     }));
}

} // namespace
