#pragma once
// The header decoder as it was before header values were cut at a limit, kept apart from the
// program's code so that the differential test compares the program's reading and decoding of a
// value with it. Never fails, like the program's decoder.
#include <string>
#include <string_view>

namespace reference {

std::string DecodeHeaderValue(std::string_view value);

} // namespace reference
