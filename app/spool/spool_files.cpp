#include "app/spool/spool_files.h"

#include "platform/file_busy.h"
#include "platform/files.h"
#include "platform/process_messages.h"
#include "platform/text_file.h"

std::string CounterFilePath(const std::string& folder) {
    return folder + "/msgno.txt";
}

std::string MessageFilePath(const std::string& folder, std::int32_t n) {
    return folder + "/email" + std::to_string(n) + ".msg";
}

std::int32_t ReadCounter(const std::string& folder) {
    const std::string path = CounterFilePath(folder);
    if (!platform::FileExists(path)) return 0;
    return platform::ReadTextFile(path).readInteger();
}

void WriteCounter(const std::string& folder, std::int32_t value) {
    // Replaced, not truncated: a run killed while writing leaves the old counter, never a torn one.
    platform::TextFileWriter counter(CounterFilePath(folder),
                                     platform::TextFileWriter::Mode::ReplaceAtomically);
    counter.writeInteger(value);
    counter.commit();
}

void SpoolMessage(const std::string& source, std::int32_t iconNumber, const std::string& target) {
    platform::TextReader message = platform::ReadTextFile(source);
    platform::TextFileWriter copy(target, platform::TextFileWriter::Mode::ReplaceAtomically);
    copy.writeInteger(iconNumber);
    while (!message.atEnd())
        copy.writeLine(message.readLine());
    copy.commit();
}

void WaitUntilNotBusy(const std::string& path) {
    while (platform::FileIsBusy(path))
        platform::ProcessMessages();
}
