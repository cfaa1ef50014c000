#include "app/spool/message_headers.h"

#include "app/headers/header_decoder.h"
#include "app/spool/spool_files.h"
#include "platform/core/text_file.h"

#include <string_view>

namespace {

constexpr std::string_view From = "From: ", Subject = "Subject: ", To = "To: ";
// What a line can give: its longest name and a value up to the limit.
constexpr size_t KeptLineLength = Subject.size() + HeaderValueLimit;

// Sets value to the rest of line, up to the limit, when line begins with name.
void takeHeader(std::string_view line, std::string_view name, std::string& value) {
    if (line.starts_with(name)) value = line.substr(name.size(), HeaderValueLimit);
}

} // namespace

MessageHeaders ReadMessageHeaders(platform::TextReader& message) {
    MessageHeaders headers;
    headers.iconNumber = message.readInteger();

    // The header block ends at its empty line, so body lines are never taken for headers.
    while (!message.atEnd()) {
        // A header line of any length costs no more memory than the value it can give.
        const std::string line = message.readLineCut(KeptLineLength);
        if (line.empty()) break;
        // No line can begin with two of these names.
        takeHeader(line, From, headers.from);
        takeHeader(line, Subject, headers.subject);
        takeHeader(line, To, headers.to);
    }

    headers.from = DecodeHeaderValue(headers.from);
    headers.subject = DecodeHeaderValue(headers.subject);
    headers.to = DecodeHeaderValue(headers.to);
    return headers;
}

std::optional<MessageHeaders> ReadSpooledMessageHeaders(const std::string& folder, std::int32_t n,
                                                        const HeaderScan& scan) {
    // A folder or a FIFO of that name is an error of the read, never a message skipped. Read as
    // far as the header block goes: the body stays on the disk.
    std::optional<platform::TextReader> message = platform::OpenTextFileIfPresent(MessageFilePath(folder, n));
    if (!message) return std::nullopt;
    return scan(*message);
}
