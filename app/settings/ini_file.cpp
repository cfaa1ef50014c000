#include "app/settings/ini_file.h"

#include "platform/core/ascii_case.h"
#include "platform/core/files.h"
#include "platform/core/inout_error.h"
#include "platform/core/text_file.h"
#include "platform/core/whole_number.h"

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

} // namespace

IniFile IniFile::Read(const std::string& path) {
    // Only a regular file is opened: a folder or a FIFO of that name reads as no file.
    if (!platform::FileExists(path)) return IniFile();
    try {
        return fromLines(platform::ReadTextFile(path));
    } catch (const platform::InOutError&) {
        return IniFile();
    }
}

IniFile IniFile::FromText(std::string_view bytes) {
    return fromLines(platform::TextReader(std::string(bytes), std::string()));
}

IniFile IniFile::fromLines(platform::TextReader reader) {
    IniFile file;
    while (!reader.atEnd())
        file.addLine(reader.readLine());
    return file;
}

void IniFile::addLine(std::string_view line) {
    // The text rules end a line at CR only; files edited on this system end theirs with LF.
    for (;;) {
        const size_t lf = line.find('\n');
        std::string_view piece = trimBlanks(line.substr(0, lf));
        if (!piece.empty() && piece.front() == '[') {
            const size_t close = piece.find(']');
            if (close != std::string_view::npos)
                sections_.push_back({std::string(trimBlanks(piece.substr(1, close - 1))), {}});
        } else if (const size_t eq = piece.find('='); eq != std::string_view::npos && !sections_.empty()) {
            std::string_view value = trimBlanks(piece.substr(eq + 1));
            sections_.back().entries.push_back(
                {std::string(trimBlanks(piece.substr(0, eq))), std::string(value.substr(0, MaxValueLength))});
        }
        if (lf == std::string_view::npos) return;
        line.remove_prefix(lf + 1);
    }
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    // A section or key given twice: the first one counts.
    for (const Section& s : sections_) {
        if (!EqualIgnoringAsciiCase(s.name, section)) continue;
        for (const Entry& e : s.entries)
            if (EqualIgnoringAsciiCase(e.key, key)) return e.value;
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
