#include "colmemo/widget/color_runs.h"

#include <algorithm>
#include <vector>

namespace {

// A record cut to the covered range, with its place in the list, which settles ties.
struct Laid {
    std::int64_t first, last;
    std::int32_t order;
    TKeyDescr record;
};

// Which of two records shows where both lie.
bool showsBelow(const Laid& a, const Laid& b) {
    return a.record.ZOrder != b.record.ZOrder ? a.record.ZOrder < b.record.ZOrder : a.order < b.order;
}

bool sameAttributes(const TKeyDescr& a, const TKeyDescr& b) {
    return a.KeyColor == b.KeyColor && a.ZOrder == b.ZOrder && a.IsKeyword == b.IsKeyword;
}

} // namespace

std::int32_t ResolveRuns(TKeyDescrList& List, std::int32_t CoveredLow, std::int32_t CoveredHigh) {
    std::vector<Laid> laid;
    std::vector<std::int64_t> bounds; // where the set of records over a character may change
    for (std::int32_t i = 0; i < List.Count(); ++i) {
        const TKeyDescr& record = List[i];
        if (record.KeyStart == VacantKeyStart || record.KeyEnd == VacantKeyStart ||
            record.KeyEnd < record.KeyStart)
            continue;
        const std::int64_t first = std::max<std::int64_t>(record.KeyStart, CoveredLow);
        const std::int64_t last = std::min<std::int64_t>(record.KeyEnd, CoveredHigh);
        if (first > last) continue;
        laid.push_back({first, last, i, record});
        bounds.push_back(first);
        bounds.push_back(last + 1);
    }
    std::stable_sort(laid.begin(), laid.end(),
                     [](const Laid& a, const Laid& b) { return a.first < b.first; });
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    // From bound to bound, the records over the characters in a heap by what shows; those that
    // ended leave it when they come to its top.
    std::vector<TKeyDescr> runs;
    std::vector<Laid> over;
    auto next = laid.begin();
    for (size_t b = 0; b + 1 < bounds.size(); ++b) {
        const std::int64_t from = bounds[b];
        for (; next != laid.end() && next->first == from; ++next) {
            over.push_back(*next);
            std::push_heap(over.begin(), over.end(), showsBelow);
        }
        while (!over.empty() && over.front().last < from) {
            std::pop_heap(over.begin(), over.end(), showsBelow);
            over.pop_back();
        }
        if (over.empty()) continue;
        const TKeyDescr& shown = over.front().record;
        const auto to = static_cast<std::int32_t>(bounds[b + 1] - 1);
        if (!runs.empty() && runs.back().KeyEnd == from - 1 && sameAttributes(runs.back(), shown)) {
            runs.back().KeyEnd = to;
            continue;
        }
        runs.push_back({static_cast<std::int32_t>(from), to, shown.KeyColor, shown.ZOrder, shown.IsKeyword});
    }

    const auto count = static_cast<std::int32_t>(runs.size());
    for (std::int32_t i = 0; i < count; ++i)
        List.Take(i) = runs[static_cast<size_t>(i)];
    if (List.Count() > count) List[count].KeyStart = VacantKeyStart;
    return count;
}
