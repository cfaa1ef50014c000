#pragma once
// The Q half of the decoder. Never fails.
#include <string>
#include <string_view>

namespace headers {

// Appends text, the part of a value after an encoded word's "Q?", with its escapes decoded: as
// long as the first "=" left is followed by two hexadecimal digits and at least one more
// character, the three become the byte. A byte made so is searched again like any other, and the
// decoding runs on past the word's "?=". Then the first "?=" of the decoded part is dropped.
// An underscore stays an underscore.
void AppendQDecoded(std::string_view text, std::string& out);

} // namespace headers
