#include "app/spool/mime_message_headers.h"

#include "app/mime/header_text.h"
#include "platform/core/ascii_case.h"

#include <string_view>

namespace {

// The three fields that a row shows, in the row's order.
enum Field { From, Subject, To, Other };

Field fieldNamed(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    if (EqualIgnoringAsciiCase(name, "From")) return From;
    if (EqualIgnoringAsciiCase(name, "Subject")) return Subject;
    if (EqualIgnoringAsciiCase(name, "To")) return To;
    return Other;
}

// A header line longer than this holds a value beyond the limit, whatever its name.
constexpr std::size_t HeaderLineLimit = 2 * HeaderValueLimit;

// Appends text to value as far as the limit lets it grow.
void appendCapped(std::string& value, std::string_view text) {
    if (value.size() < HeaderValueLimit) value.append(text.substr(0, HeaderValueLimit - value.size()));
}

} // namespace

MessageHeaders ReadMimeMessageHeaders(platform::TextReader& message, const std::string& fallbackCharset) {
    MessageHeaders headers;
    headers.iconNumber = message.readInteger();
    std::string* values[] = {&headers.from, &headers.subject, &headers.to};
    bool seen[] = {false, false, false};
    // The field that continuation lines belong to while they are being joined to it.
    std::string* current = nullptr;

    while (!message.atEnd()) {
        const std::string line = message.readMailLine(HeaderLineLimit);
        if (line.empty()) break;
        if (line.front() == ' ' || line.front() == '\t') {
            if (current) appendCapped(*current, line);
            continue;
        }
        current = nullptr;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const Field field = fieldNamed(std::string_view(line).substr(0, colon));
        if (field == Other || seen[field]) continue;
        seen[field] = true;
        current = values[field];
        appendCapped(*current, std::string_view(line).substr(colon + 1));
    }

    headers.from = mime::DecodeHeaderText(headers.from, mime::HeaderKind::Addresses, fallbackCharset);
    headers.subject = mime::DecodeHeaderText(headers.subject, mime::HeaderKind::Text, fallbackCharset);
    headers.to = mime::DecodeHeaderText(headers.to, mime::HeaderKind::Addresses, fallbackCharset);
    return headers;
}
