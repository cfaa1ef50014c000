#pragma once
// One entry of a rule's span table: a begin key, its end key and the span's color.
#include "platform/core/tcolor.h"

#include <cstdint>
#include <string_view>

constexpr int SpanKeyMaxLength = 6;
constexpr int SpanTableSize = 40;

struct TSpanEntry {
    char BeginKey[SpanKeyMaxLength + 1] = {}; // zero-ended; an empty key ends the table
    char EndKey[SpanKeyMaxLength + 1] = {};   // zero-ended; may be empty
    TColor Color = 0;
    std::int32_t FoundAt = -1; // scanner's scratch: offset of the last BeginKey found, -1 for none

    std::string_view Begin() const { return BeginKey; }
    std::string_view End() const { return EndKey; }
};
