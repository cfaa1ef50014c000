#pragma once
// Bytes of a named charset to UTF-8, through ICU. Never fails: bytes a charset does not define
// become U+FFFD, and an unknown charset name gives nothing (std::nullopt).
#include <optional>
#include <string>
#include <string_view>

namespace mime {

// True when bytes are well-formed UTF-8 (ASCII included).
bool IsUtf8(std::string_view bytes);

// bytes read in charset (a MIME or ICU name), as UTF-8; nothing when ICU knows no such charset.
std::optional<std::string> CharsetToUtf8(std::string_view bytes, const std::string& charset);

// Text whose charset nobody named: kept when it is UTF-8, otherwise read in fallbackCharset
// (and as windows-1252 when that name is unknown too).
std::string GuessedToUtf8(std::string_view bytes, const std::string& fallbackCharset);

} // namespace mime
