#include "app/spool/message_body.h"

#include "app/spool/spool_files.h"
#include "platform/core/file_bytes.h"
#include "platform/core/files.h"
#include "platform/core/text_file.h"

namespace {

// The lines after the first empty one, each followed by CR LF.
std::string bodyLines(platform::TextReader& message) {
    while (!message.atEnd())
        if (message.readLine().empty()) break;
    std::string body;
    while (!message.atEnd()) {
        body += message.readLine();
        body += "\r\n";
    }
    return body;
}

std::string readMessageBody(platform::TextReader& message) {
    message.readLine();
    return bodyLines(message);
}

} // namespace

std::string MailBodyLines(std::string mail) {
    platform::TextReader message(std::move(mail), std::string());
    const std::size_t whole = std::string::npos;
    while (!message.atEnd())
        if (message.readMailLine(whole).empty()) break;
    std::string body;
    while (!message.atEnd()) {
        body += message.readMailLine(whole);
        body += "\r\n";
    }
    return body;
}

std::string SpooledMessageBody(const std::string& folder, std::int32_t n) {
    const std::string path = MessageFilePath(folder, n);
    if (!platform::FileExists(path)) return {};
    if (platform::FileSize(path) > LargestShownMessageFile) return std::string(TooLargeToDisplay) + "\r\n";
    platform::TextReader message = platform::ReadTextFile(path);
    return readMessageBody(message);
}

std::optional<SpooledMessage> ReadSpooledMessage(const std::string& folder, std::int32_t n) {
    const std::string path = MessageFilePath(folder, n);
    if (!platform::FileExists(path)) return std::nullopt;
    // One byte more tells a file of exactly the limit from a longer one.
    std::string bytes = platform::ReadFileHead(path, MimeReadLimit + 1);
    SpooledMessage message;
    message.whole = bytes.size() <= MimeReadLimit;
    if (!message.whole) bytes.resize(MimeReadLimit);
    // The icon line is the spool's own, no part of the mail.
    const std::size_t lineEnd = bytes.find('\r');
    if (lineEnd == std::string::npos) return message;
    const std::size_t start = lineEnd + (bytes.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    message.bytes = bytes.substr(start);
    // A mail with LF line ends gets a CR LF after its last LF from the delivery: no line of it.
    const std::string& mail = message.bytes;
    if (message.whole && mail.ends_with("\n\r\n") && !mail.ends_with("\r\n\r\n"))
        message.bytes.resize(mail.size() - 2);
    return message;
}
