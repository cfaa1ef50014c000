#include "colmemo/widget/color_runs.h"

#include <algorithm>

void ResolveOverlaps(const TKeyDescrList& List, std::int32_t CoveredLow, std::span<AttrEntry> Map) {
    const auto size = static_cast<std::int64_t>(Map.size());
    for (std::int32_t i = 0; i < List.Count(); ++i) {
        const TKeyDescr& record = List[i];
        if (record.KeyStart == VacantKeyStart || record.KeyEnd == VacantKeyStart ||
            record.KeyEnd < record.KeyStart)
            continue;
        const std::int64_t first = std::max<std::int64_t>(std::int64_t{record.KeyStart} - CoveredLow, 0);
        const std::int64_t last = std::min<std::int64_t>(std::int64_t{record.KeyEnd} - CoveredLow, size - 1);
        for (std::int64_t c = first; c <= last; ++c) {
            AttrEntry& entry = Map[static_cast<size_t>(c)];
            if (record.ZOrder < entry.ZOrder) continue;
            entry = AttrEntry{record.KeyColor, record.ZOrder, record.IsKeyword, 1};
        }
    }
}

namespace {

bool sameAttributes(const AttrEntry& a, const AttrEntry& b) {
    return a.Covered == b.Covered && a.Color == b.Color && a.ZOrder == b.ZOrder && a.IsKeyword == b.IsKeyword;
}

} // namespace

std::int32_t BuildRuns(std::span<const AttrEntry> Map, std::int32_t CoveredLow, TKeyDescrList& List) {
    std::int32_t runs = 0;
    size_t runStart = 0;
    for (size_t i = 1; i <= Map.size(); ++i) {
        if (i < Map.size() && sameAttributes(Map[i], Map[runStart])) continue;
        const AttrEntry& entry = Map[runStart];
        if (entry.Covered) {
            TKeyDescr& run = List.Take(runs++);
            run = TKeyDescr{CoveredLow + static_cast<std::int32_t>(runStart),
                            CoveredLow + static_cast<std::int32_t>(i - 1), entry.Color, entry.ZOrder,
                            entry.IsKeyword};
        }
        runStart = i;
    }
    if (List.Count() > runs) List[runs].KeyStart = VacantKeyStart;
    return runs;
}
