#pragma once
// Whether a character of a line stands on a hot spot, and which text the hot spot holds. Only the
// line itself is looked at. Never fails: a column past the line's end is over nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Over a hot spot: reading from the character at column to the end of the line, an end marker
// comes before any begin marker (with equal markers: a marker follows).
bool IsOverHotSpot(std::string_view Line, std::size_t Column, char BeginChar, char EndChar);

// The text between the markers of the hot spot under column: from just after the last begin
// marker before column (or the line start) to just before the end marker that follows; none when
// column is over no hot spot.
std::optional<std::string> HotSpotTextAt(std::string_view Line, std::size_t Column, char BeginChar,
                                         char EndChar);
