#include "app/headers/header_decoder.h"

#include "app/headers/b_decoding.h"
#include "app/headers/q_decoding.h"
#include "platform/core/ascii_case.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Where an encoded word begins, in upper case.
constexpr std::array<std::string_view, 4> Markers = {"=?8859", "=?ISO", "=?UNKNOWN", "=?WIND"};

bool markerAt(std::string_view value, std::size_t pos) {
    return std::any_of(Markers.begin(), Markers.end(), [&](std::string_view marker) {
        return value.size() - pos >= marker.size() &&
               std::equal(marker.begin(), marker.end(), value.begin() + pos,
                          [](char m, char c) { return m == UpperCaseAsciiLetter(c); });
    });
}

std::size_t findMarker(std::string_view value) {
    for (std::size_t pos = value.find("=?"); pos != std::string_view::npos; pos = value.find("=?", pos + 1))
        if (markerAt(value, pos)) return pos;
    return std::string_view::npos;
}

// The value with its leftmost encoded word decoded, or nothing when there is none to decode.
std::optional<std::string> decodeFirstWord(std::string_view value) {
    const std::size_t start = findMarker(value);
    if (start == std::string_view::npos) return std::nullopt;

    std::string_view rest = value.substr(start + 2);
    // The character-set name is dropped unread.
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos)
        rest.remove_prefix(question + 1);
    if (rest.empty()) return std::nullopt;
    const char encoding = UpperCaseAsciiLetter(rest.front());
    if (encoding != 'Q' && encoding != 'B') return std::nullopt;
    // The letter and the character after it, whatever that is.
    rest.remove_prefix(std::min<std::size_t>(2, rest.size()));

    std::string decoded(value.substr(0, start));
    if (encoding == 'Q')
        headers::AppendQDecoded(rest, decoded);
    else
        headers::AppendBDecoded(rest, decoded);
    return decoded;
}

} // namespace

DecodedHeaderWord DecodeHeaderWord(std::string_view value) {
    if (std::optional<std::string> decoded = decodeFirstWord(value)) return {std::move(*decoded), true};
    return {std::string(value), false};
}

std::string DecodeHeaderValue(std::string_view value) {
    // Each word decoded makes the text at least seven characters shorter, so this ends.
    std::string text(value);
    while (std::optional<std::string> decoded = decodeFirstWord(text))
        text = std::move(*decoded);
    return text;
}
