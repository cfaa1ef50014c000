#include "app/settings/ini_file.h"

#include "platform/core/ascii_case.h"
#include "platform/core/file_bytes.h"
#include "platform/core/files.h"
#include "platform/core/inout_error.h"
#include "platform/core/whole_number.h"

#include <algorithm>

namespace {

// What the profile functions of the original hand back at most: a buffer of 1024 with its zero.
constexpr size_t MaxValueLength = 1023;

std::string_view trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The blank-trimmed piece of the text from pos to the next CR or LF, pos moved past that line end.
// The text rules end a line at CR only; files edited on this system end theirs with LF. The empty
// piece between the CR and LF of a line end is skipped like any empty line.
std::string_view nextPiece(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
    const std::string_view piece = text.substr(start, pos - start);
    if (pos < text.size()) ++pos;
    return trimBlanks(piece);
}

} // namespace

IniFile IniFile::Read(const std::string& path) {
    // Only a regular file is opened: a folder or a FIFO of that name reads as no file.
    if (!platform::FileExists(path)) return IniFile(std::string());
    try {
        return IniFile(platform::ReadFileBytes(path));
    } catch (const platform::InOutError&) {
        return IniFile(std::string());
    }
}

IniFile IniFile::FromText(std::string_view bytes) {
    return IniFile(std::string(bytes));
}

IniFile::IniFile(std::string text) : text_(std::move(text)) {
    // Ctrl-Z ends a text file as its end does.
    text_.resize(std::min(text_.size(), text_.find('\x1a')));
    for (size_t pos = 0; pos < text_.size();) {
        const size_t start = pos;
        const std::string_view piece = nextPiece(text_, pos);
        if (piece.empty() || piece.front() != '[') continue;
        const size_t close = piece.find(']');
        if (close == std::string_view::npos) continue;
        if (!sections_.empty()) sections_.back().end = start;
        sections_.push_back({std::string(trimBlanks(piece.substr(1, close - 1))), pos, text_.size()});
    }
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    // A section or key given twice: the first one counts.
    for (const Section& s : sections_) {
        if (!EqualIgnoringAsciiCase(s.name, section)) continue;
        const std::string_view lines = std::string_view(text_).substr(0, s.end);
        for (size_t pos = s.begin; pos < lines.size();) {
            const std::string_view piece = nextPiece(lines, pos);
            // A "[" without its "]" is neither a head nor a key.
            if (piece.empty() || piece.front() == '[') continue;
            const size_t eq = piece.find('=');
            if (eq == std::string_view::npos || !EqualIgnoringAsciiCase(trimBlanks(piece.substr(0, eq)), key))
                continue;
            return std::string(trimBlanks(piece.substr(eq + 1)).substr(0, MaxValueLength));
        }
    }
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    std::optional<std::string> value = Value(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    const std::optional<std::string> value = Value(section, key);
    if (!value) return fallback;
    return ParseIniInteger(*value).value_or(fallback);
}

std::optional<std::int32_t> ParseIniInteger(std::string_view value) {
    // The whole-number rule of the text files takes "$" hexadecimal; "0x" is the same number.
    if (!value.empty() && value.front() == ' ') return std::nullopt;
    std::string text(value);
    const size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.compare(digits, 2, "0x") == 0 || text.compare(digits, 2, "0X") == 0)
        text.replace(digits, 2, "$");
    std::int32_t number = 0;
    if (!platform::ParseWholeNumber(text, number)) return std::nullopt;
    return number;
}
