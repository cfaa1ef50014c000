#include "app/settings/actual_language.h"

#include "app/settings/text_lines.h"
#include "platform/core/ascii_case.h"
#include "platform/core/file_bytes.h"
#include "platform/core/inout_error.h"

#include <optional>

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view CrLf = "\r\n";

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The section that a head line opens, as the reader sees it: "[" up to the first "]", blanks
// removed. Nothing for any other line.
std::optional<std::string_view> sectionOf(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

// A line that the reader skips: "[" without "]".
bool isBrokenHead(std::string_view line) {
    line = trimmed(line);
    return !line.empty() && line.front() == '[' && !sectionOf(line);
}

bool isActualKey(std::string_view line) {
    if (isBrokenHead(line)) return false;
    const size_t equals = line.find('=');
    return equals != std::string_view::npos &&
           EqualIgnoringAsciiCase(trimmed(line.substr(0, equals)), "Actual");
}

bool isLanguageHead(const TextLine& line) {
    const std::optional<std::string_view> section = sectionOf(line.text);
    return section && EqualIgnoringAsciiCase(*section, "Language");
}

bool isEmptyLine(const TextLine& line) {
    return trimmed(line.text).empty();
}

// A new section "[Language]" at the end of the text, after an empty line.
std::string withSectionAdded(std::string_view text, const std::vector<TextLine>& lines,
                             std::string_view keyLine) {
    std::string out(text);
    if (!lines.empty()) {
        if (lines.back().end.empty()) out += CrLf;
        if (!isEmptyLine(lines.back())) out += CrLf;
    }
    out += "[Language]\r\n";
    out += keyLine;
    out += CrLf;
    return out;
}

// The section that starts at line head gets name as its "Actual": in the key's line, or in a new
// line right after its last non-empty line.
std::string withKeyInSection(const std::vector<TextLine>& lines, size_t head, std::string_view name) {
    size_t sectionEnd = head + 1;
    while (sectionEnd < lines.size() && !sectionOf(lines[sectionEnd].text))
        ++sectionEnd;
    size_t key = head + 1;
    while (key < sectionEnd && !isActualKey(lines[key].text))
        ++key;
    const bool keyMissing = key == sectionEnd;
    if (keyMissing) key = lines.size();
    size_t lastFilled = head;
    for (size_t i = head + 1; i < sectionEnd; ++i)
        if (!isEmptyLine(lines[i])) lastFilled = i;

    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        if (i == key) {
            out += line.text.substr(0, line.text.find('=') + 1);
            out += name;
            out += line.end;
        } else if (i == lastFilled && keyMissing) {
            out += line.text;
            out += line.end.empty() ? CrLf : line.end;
            out += "Actual=";
            out += name;
            out += CrLf;
        } else {
            out += line.text;
            out += line.end;
        }
    }
    return out;
}

} // namespace

std::string WithActualLanguage(std::string_view file, std::string_view name) {
    // Ctrl-Z ends the text for the reader: what follows it stays behind what is added.
    const std::string_view text = file.substr(0, file.find('\x1a'));
    const std::string_view tail = file.substr(text.size());
    const std::vector<TextLine> lines = SplitLines(text);
    size_t head = 0;
    while (head < lines.size() && !isLanguageHead(lines[head]))
        ++head;
    std::string out = head == lines.size() ? withSectionAdded(text, lines, "Actual=" + std::string(name))
                                           : withKeyInSection(lines, head, name);
    out += tail;
    return out;
}

std::string RecordLanguage(const std::string& path, std::string_view name) {
    try {
        const std::string before = platform::ReadFileBytes(path);
        std::string after = WithActualLanguage(before, name);
        platform::ReplaceFileBytes(path, after);
        return after;
    } catch (const platform::InOutError& error) {
        throw platform::InOutError(error.code(), path, "Unable to write to " + path);
    }
}
