#pragma once
// Fills a rule's span table from its begin/end or line-end lines. Never fails: a line that names
// no begin key leaves its entry empty, which ends the table for the scanner.
#include "colmemo/core/span_entry.h"

#include <span>
#include <string>
#include <vector>

// Clears every entry, then fills entry i from line i ("begin;end[;color]"); lines past the table's
// size get no entry.
void FillBeginEndSpans(std::span<TSpanEntry> Table, const std::vector<std::string>& Lines,
                       TColor DefKeyColor);

// The same for line-end lines ("begin[;color]", or ";;color" for the begin key ";"); EndKey stays empty.
void FillLineEndSpans(std::span<TSpanEntry> Table, const std::vector<std::string>& Lines, TColor DefKeyColor);
