#pragma once
// Turns a table of characters into a lookup from byte to place, so the table stays the one source.
#include <array>
#include <cstddef>
#include <string_view>

namespace headers {

// For every byte: its place in characters, or -1 when it is not one of them.
constexpr std::array<signed char, 256> PlacesOf(std::string_view characters) {
    std::array<signed char, 256> places{};
    places.fill(-1);
    for (std::size_t place = 0; place < characters.size(); ++place)
        places[static_cast<unsigned char>(characters[place])] = static_cast<signed char>(place);
    return places;
}

} // namespace headers
