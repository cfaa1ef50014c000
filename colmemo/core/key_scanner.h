#pragma once
// Finds the runs of one rule in the text about to be painted and writes one record per run into
// List, from NextIndex on. Never fails and never reads at or past Limit: whatever the text, the
// rule and the arguments, it writes only records inside [FromPos, Limit) and returns.
#include "colmemo/core/color_rule.h"
#include "colmemo/core/key_descr_list.h"

#include <cstdint>

// TextStart: the first character of the memo's whole text; every position in a record counts from
// here. FromPos: where scanning begins, a line start at or after TextStart. Limit: offset from
// TextStart at which the scanned text ends (the memo writes a zero there). NextIndex: where the
// first new record goes, at most List.Count(); other values are taken as List.Count().
// Returns the index one past the last record written, or NextIndex when none was.
std::int32_t ScanKeys(TColorRule& Rule, std::int32_t NextIndex, const char* TextStart, const char* FromPos,
                      std::int32_t Limit, TKeyDescrList& List);
