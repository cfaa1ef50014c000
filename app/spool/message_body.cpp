#include "app/spool/message_body.h"

#include "app/spool/spool_files.h"
#include "platform/core/files.h"
#include "platform/core/text_file.h"

namespace {

std::string readMessageBody(platform::TextReader& message) {
    message.readLine();
    while (!message.atEnd())
        if (message.readLine().empty()) break;
    std::string body;
    while (!message.atEnd()) {
        body += message.readLine();
        body += "\r\n";
    }
    return body;
}

} // namespace

std::string SpooledMessageBody(const std::string& folder, std::int32_t n) {
    const std::string path = MessageFilePath(folder, n);
    if (!platform::FileExists(path)) return {};
    if (platform::FileSize(path) > LargestShownMessageFile) return std::string(TooLargeToDisplay) + "\r\n";
    platform::TextReader message = platform::ReadTextFile(path);
    return readMessageBody(message);
}
