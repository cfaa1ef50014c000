#pragma once
// The hexadecimal digits of the Q encoding: upper case only, so "=e9" is left as it is.
#include "app/headers/lookup_table.h"

#include <string_view>

namespace headers {

inline constexpr std::string_view HexDigits = "0123456789ABCDEF";

inline constexpr auto HexDigitValues = PlacesOf(HexDigits);

// The digit's value (0 to 15), or -1 when c is no digit.
constexpr int HexDigitValue(char c) {
    return HexDigitValues[static_cast<unsigned char>(c)];
}

} // namespace headers
