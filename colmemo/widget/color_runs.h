#pragma once
// The runs of a colored pass. The records of a pass are laid over the characters one by one, the
// higher ZOrder winning and, at equal ZOrder, the later record; then equal neighbours are joined
// into runs. Never fails: records outside the covered range are cut to it.
#include "colmemo/core/key_descr_list.h"

#include <cstdint>

// Replaces the records of List by the runs they come to over the characters CoveredLow to
// CoveredHigh (inclusive), written from index 0, and marks the record after the last run vacant
// when List holds one. Vacant records and records that end before they start count for nothing.
// Returns the number of runs. The work grows with the number of records, not of characters.
std::int32_t ResolveRuns(TKeyDescrList& List, std::int32_t CoveredLow, std::int32_t CoveredHigh);
