#pragma once
// The overlap resolution and the runs of a colored pass. The records of a pass are laid over the
// characters one by one, the higher ZOrder winning and, at equal ZOrder, the later record; then
// equal neighbours are joined into runs. Never fails: records outside the map are cut to it.
#include "colmemo/core/key_descr_list.h"
#include "platform/core/tcolor.h"

#include <cstdint>
#include <span>

// What one character of the covered range gets.
struct AttrEntry {
    TColor Color = 0;
    std::uint8_t ZOrder = 0;
    std::uint8_t IsKeyword = 0;
    std::uint8_t Covered = 0; // 1 when any record covers the character
};

// Map entry i is the character at CoveredLow + i; entries must start cleared.
void ResolveOverlaps(const TKeyDescrList& List, std::int32_t CoveredLow, std::span<AttrEntry> Map);

// Writes the runs of covered entries into List from index 0, KeyStart and KeyEnd counted from
// CoveredLow again, and marks the record after the last run vacant when List holds one. The last
// entry of Map closes the last run and must be uncovered. Returns the number of runs.
std::int32_t BuildRuns(std::span<const AttrEntry> Map, std::int32_t CoveredLow, TKeyDescrList& List);
