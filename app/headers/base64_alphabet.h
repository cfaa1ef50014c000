#pragma once
// The alphabet of the B encoding. Any other character, the "=" of padding included, has no value.
#include "app/headers/lookup_table.h"

#include <string_view>

namespace headers {

inline constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

inline constexpr auto Base64Values = PlacesOf(Base64Alphabet);

// The character's value (0 to 63), or -1 when it has none.
constexpr int Base64Value(char c) {
    return Base64Values[static_cast<unsigned char>(c)];
}

} // namespace headers
