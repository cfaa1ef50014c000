// A copy of the decoder's rules, word by word from the left, each word rebuilding the rest of the
// value, exactly as the program decoded before its values were cut at a limit.
#include "tests/app/headers/reference_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

namespace reference {

namespace {

// Kept in upper case because markerAt raises only the value's letters. They are prefixes, so
// "=?iso-8859-2" matches "=?ISO" and the rest of the charset name is never looked at.
constexpr std::array<std::string_view, 4> Markers = {"=?8859", "=?ISO", "=?UNKNOWN", "=?WIND"};
constexpr std::string_view HexDigits = "0123456789ABCDEF";
constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The place in the table is the digit's value; -1 tells the callers that the character is no
// digit.
int placeIn(std::string_view table, char c) {
    const std::size_t place = table.find(c);
    return place == std::string_view::npos ? -1 : static_cast<int>(place);
}

// Needs pos to be at most value.size(), or the unsigned subtraction wraps round.
bool markerAt(std::string_view value, std::size_t pos) {
    return std::any_of(Markers.begin(), Markers.end(), [&](std::string_view marker) {
        return value.size() - pos >= marker.size() &&
               std::equal(marker.begin(), marker.end(), value.begin() + static_cast<std::ptrdiff_t>(pos),
                          [](char m, char c) { return m == upperAscii(c); });
    });
}

std::size_t findMarker(std::string_view value) {
    for (std::size_t pos = value.find("=?"); pos != std::string_view::npos; pos = value.find("=?", pos + 1))
        if (markerAt(value, pos)) return pos;
    return std::string_view::npos;
}

// Decodes inside out: kept is the end of the finished text, next the start of what is still to be
// read. For "=3D41?=" the first escape leaves "=" at index 2 and next points there, so "=41" is
// read as another escape and gives "A".
void appendQDecoded(std::string_view text, std::string& out) {
    const std::size_t start = out.size();
    out.append(text);
    std::size_t kept = start;
    std::size_t next = start;
    for (;;) {
        const std::size_t equals = out.find('=', next);
        if (equals == std::string::npos || out.size() - equals - 1 < 3) break;
        const int high = placeIn(HexDigits, out[equals + 1]);
        const int low = placeIn(HexDigits, out[equals + 2]);
        if (high < 0 || low < 0) break;
        std::copy(out.data() + next, out.data() + equals, out.data() + kept);
        kept += equals - next;
        // The byte goes into the escape's last place and is read again from there, so a decoded
        // "=" can open a new escape.
        out[equals + 2] = static_cast<char>(high * 16 + low);
        next = equals + 2;
    }
    std::copy(out.data() + next, out.data() + out.size(), out.data() + kept);
    out.resize(kept + (out.size() - next));
    // The search begins at start, so a "?=" in the text before the word is left alone.
    if (const std::size_t close = out.find("?=", start); close != std::string::npos) out.erase(close, 2);
}

// Without a closing "?=" data stays empty and the whole text is appended undecoded.
void appendBDecoded(std::string_view text, std::string& out) {
    std::string_view data;
    std::string_view after = text;
    if (const std::size_t close = text.find("?="); close != std::string_view::npos) {
        data = text.substr(0, close);
        after = text.substr(close + 2);
    }
    for (std::size_t group = 0; group + 4 <= data.size(); group += 4) {
        const int s1 = placeIn(Base64Alphabet, data[group]);
        const int s2 = placeIn(Base64Alphabet, data[group + 1]);
        const int s3 = placeIn(Base64Alphabet, data[group + 2]);
        const int s4 = placeIn(Base64Alphabet, data[group + 3]);
        // Each byte needs only its own two characters to be valid. "QUJD" has the values 16, 20,
        // 9, 3: 16*4+1 is 65, 4*16+2 is 66, 1*64+3 is 67, so "ABC".
        if (s1 >= 0 && s2 >= 0) out += static_cast<char>(s1 * 4 + (s2 & 0x30) / 16);
        if (s2 >= 0 && s3 >= 0) out += static_cast<char>((s2 & 0x0F) * 16 + (s3 & 0x3C) / 4);
        if (s3 >= 0 && s4 >= 0) out += static_cast<char>((s3 & 0x03) * 64 + s4);
    }
    out.append(after);
}

// Gives nullopt when there is no marker, nothing after the "?", or a letter other than Q or B; the
// caller then stops, even if a good word follows.
std::optional<std::string> decodeFirstWord(std::string_view value) {
    const std::size_t start = findMarker(value);
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view rest = value.substr(start + 2);
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos)
        rest.remove_prefix(question + 1);
    if (rest.empty()) return std::nullopt;
    const char encoding = upperAscii(rest.front());
    if (encoding != 'Q' && encoding != 'B') return std::nullopt;
    // Drops the letter and whatever follows it; the minimum covers a value that ends at the
    // letter.
    rest.remove_prefix(std::min<std::size_t>(2, rest.size()));
    std::string decoded(value.substr(0, start));
    if (encoding == 'Q')
        appendQDecoded(rest, decoded);
    else
        appendBDecoded(rest, decoded);
    return decoded;
}

} // namespace

std::string DecodeHeaderValue(std::string_view value) {
    // The loop ends because each decoded word loses at least its marker, the "?" and the letter,
    // and neither decoding makes text longer.
    std::string text(value);
    while (std::optional<std::string> decoded = decodeFirstWord(text))
        text = std::move(*decoded);
    return text;
}

} // namespace reference
