#pragma once
// The B half of the decoder. Never fails.
#include <string>
#include <string_view>

namespace headers {

// Appends text, the part of a value after an encoded word's "B?", decoded: the data before its
// first "?=" in groups of four, one to three characters left over ignored, each byte of a group
// given only when both characters it is made of are in the alphabet; then what follows that "?=".
// Without a "?=" the data are empty and text is appended as it is.
void AppendBDecoded(std::string_view text, std::string& out);

} // namespace headers
