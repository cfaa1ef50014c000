/*
 * Finds hot spots and tab characters in a text and writes them as records into a caller's list.
 * Both scans check their text through scanned and pass each find to write, whose result is the
 * index for the next record. Recorded positions count from TextStart, even when the search begins
 * later, and both ends are inclusive.
 */
#include "colmemo/widget/own_record_scans.h"

#include <functional>
#include <string_view>

namespace {

std::int32_t write(TKeyScanHost& host, TKeyDescrList& list, std::int32_t index, std::int32_t start,
                   std::int32_t end, TColor color, std::uint8_t zOrder) {
    TKeyDescr& record = list.Take(index);
    record = TKeyDescr{start, end, color, zOrder, 0};
    host.WidenCoveredRange(record);
    return index + 1;
}

// The text from FromPos to Limit, or none when the arguments do not describe such a text.
bool scanned(const char* textStart, const char* fromPos, std::int32_t limit, std::string_view& text,
             size_t& from) {
    // std::less orders even unrelated pointers, and it runs before the subtraction, which needs
    // both pointers in the same text. A fromPos exactly at the limit passes and leaves nothing to
    // search.
    if (!textStart || !fromPos || limit < 0 || std::less<const char*>()(fromPos, textStart) ||
        fromPos - textStart > limit)
        return false;
    text = std::string_view(textStart, static_cast<size_t>(limit));
    from = static_cast<size_t>(fromPos - textStart);
    return true;
}

} // namespace

std::int32_t ScanHotSpotRecords(const THotSpot& HotSpot, TKeyScanHost& Host, std::int32_t NextIndex,
                                const char* TextStart, const char* FromPos, std::int32_t Limit,
                                TKeyDescrList& List) {
    if (NextIndex < 0 || NextIndex > List.Count()) NextIndex = List.Count();
    std::string_view text;
    size_t at = 0;
    if (!HotSpot.Active || HotSpot.BeginChar == '\0' || !scanned(TextStart, FromPos, Limit, text, at))
        return NextIndex;
    for (;;) {
        const size_t begin = text.find(HotSpot.BeginChar, at);
        if (begin == std::string_view::npos) return NextIndex;
        const auto b = static_cast<std::int32_t>(begin);
        const std::int32_t marker = NextIndex;
        // Written before an end marker is known to exist, so marker keeps the index for taking the
        // record back.
        NextIndex = write(Host, List, NextIndex, b, b, HotSpot.MarkerColor, HotSpotMarkerZOrder);
        const size_t end = text.find(HotSpot.EndChar, begin + 1);
        if (end == std::string_view::npos) {
            List[marker].KeyStart = VacantKeyStart;
            return marker;
        }
        const auto e = static_cast<std::int32_t>(end);
        // With brackets as markers, "a[bc]" has b = 1 and e = 4, which gives the records 1-1, 2-3
        // and 4-4.
        NextIndex = write(Host, List, NextIndex, b + 1, e - 1, HotSpot.Color, HotSpotTextZOrder);
        NextIndex = write(Host, List, NextIndex, e, e, HotSpot.MarkerColor, HotSpotMarkerZOrder);
        // Going on past the end marker keeps it from opening another hot spot when both markers
        // are the same character.
        at = end + 1;
    }
}

std::int32_t ScanTabRecords(TColor Color, TKeyScanHost& Host, std::int32_t NextIndex, const char* TextStart,
                            const char* FromPos, std::int32_t Limit, TKeyDescrList& List) {
    if (NextIndex < 0 || NextIndex > List.Count()) NextIndex = List.Count();
    std::string_view text;
    size_t at = 0;
    if (!scanned(TextStart, FromPos, Limit, text, at)) return NextIndex;
    for (size_t tab = text.find('\t', at); tab != std::string_view::npos; tab = text.find('\t', tab + 1)) {
        const auto t = static_cast<std::int32_t>(tab);
        NextIndex = write(Host, List, NextIndex, t, t, Color, TabZOrder);
    }
    return NextIndex;
}
