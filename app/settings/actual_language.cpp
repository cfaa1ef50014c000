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

// Where a line's text and its line end begin and end inside the text that it was taken from.
size_t startOf(std::string_view text, std::string_view part) {
    return static_cast<size_t>(part.data() - text.data());
}

size_t endOf(std::string_view text, std::string_view part) {
    return startOf(text, part) + part.size();
}

// A new section "[Language]" at the end of the text, after an empty line; last is the text's last
// line, none for an empty text.
std::string withSectionAdded(std::string_view text, const std::optional<TextLine>& last,
                             std::string_view name) {
    std::string out;
    out.reserve(text.size() + name.size() + 24);
    out += text;
    if (last) {
        if (last->end.empty()) out += CrLf;
        if (!isEmptyLine(*last)) out += CrLf;
    }
    out += "[Language]\r\nActual=";
    out += name;
    out += CrLf;
    return out;
}

// The section whose head line ends at pos gets name as its "Actual": in the key's line, or in a
// new line right after its last non-empty line. Only the section's lines are looked at; the text
// before and after it is copied whole.
std::string withKeyInSection(std::string_view text, const TextLine& head, size_t pos, std::string_view name) {
    TextLine lastFilled = head;
    while (pos < text.size()) {
        const TextLine line = NextLine(text, pos);
        if (sectionOf(line.text)) break;
        if (isActualKey(line.text)) {
            const size_t valueStart = startOf(text, line.text) + line.text.find('=') + 1;
            std::string out;
            out.reserve(text.size() + name.size());
            out.append(text.substr(0, valueStart)).append(name).append(text.substr(startOf(text, line.end)));
            return out;
        }
        if (!isEmptyLine(line)) lastFilled = line;
    }
    std::string out;
    out.reserve(text.size() + name.size() + 11);
    out.append(text.substr(0, endOf(text, lastFilled.text)));
    out.append(lastFilled.end.empty() ? CrLf : lastFilled.end);
    out.append("Actual=").append(name).append(CrLf);
    out.append(text.substr(endOf(text, lastFilled.end)));
    return out;
}

} // namespace

std::string WithActualLanguage(std::string_view file, std::string_view name) {
    // Ctrl-Z ends the text for the reader: what follows it stays behind what is added.
    const std::string_view text = file.substr(0, file.find('\x1a'));
    const std::string_view tail = file.substr(text.size());
    std::optional<TextLine> last;
    size_t pos = 0;
    while (pos < text.size()) {
        last = NextLine(text, pos);
        if (isLanguageHead(*last)) {
            std::string out = withKeyInSection(text, *last, pos, name);
            out += tail;
            return out;
        }
    }
    std::string out = withSectionAdded(text, last, name);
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
