#include "app/spool/hand_off.h"

#include "app/spool/icon_number.h"
#include "app/spool/incoming_message.h"
#include "app/spool/lock_names.h"
#include "app/spool/spool_files.h"
#include "app/spool/spool_lock.h"
#include "platform/core/files.h"
#include "platform/core/named_mutex.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace {

// "-" names standard input; a message file literally named so is given as "./-".
constexpr const char* StandardInput = "-";

// What cannot be copied under the spool lock without holding it up for as long as its writer
// takes: standard input, and a path that names no regular file (a FIFO, /dev/stdin).
std::optional<IncomingMessage> takeInBeforeTheLock(const std::string& message, const std::string& folder,
                                                   std::int32_t iconNumber) {
    if (message == StandardInput) return IncomingMessage::FromStandardInput(folder, iconNumber);
    if (platform::KindOf(message) == platform::FileKind::Other)
        return IncomingMessage::FromFile(message, folder, iconNumber);
    return std::nullopt;
}

// Raises the counter and copies the message under the spool lock; messageCount becomes this run's number.
void deliver(const std::vector<std::string>& args, const std::string& folder, StartupState& state) {
    const std::string& message = args[0];
    const std::int32_t iconNumber = IconNumberOf(args);
    std::optional<IncomingMessage> incoming = takeInBeforeTheLock(message, folder, iconNumber);
    SpoolLock lock = TakeSpoolLock(folder);
    RemoveAbandonedTemporaryFiles(folder);
    WaitUntilNotBusy(CounterFilePath(folder));
    state.messageCount = ReadCounter(folder);
    // Only another hand can put the counter at its limit; raising it would wrap to a negative number.
    if (state.messageCount == std::numeric_limits<std::int32_t>::max())
        throw platform::InOutError(EOVERFLOW, CounterFilePath(folder), "Message counter at its limit");
    ++state.messageCount;
    WriteCounter(folder, state.messageCount);
    if (incoming)
        incoming->spoolAs(MessageFilePath(folder, state.messageCount));
    else if (platform::FileExists(message))
        SpoolMessage(message, iconNumber, MessageFilePath(folder, state.messageCount));
    else
        // A missing message keeps its number without a file; readers skip such numbers.
        state.missingMessage = message;
}

void tryBecomeDisplayInstance(const std::string& folder, StartupState& state) {
    auto instance = platform::NamedMutex::tryCreate(LockFilePath(folder, InstanceMutexName));
    if (!instance) return;
    state.displayInstance = true;
    // Held for the rest of the process unless the window gives it up as its last step.
    auto held = std::make_shared<platform::NamedMutex>(std::move(*instance));
    state.closeInstanceMutex = [held] { held->close(); };
    state.instanceMutex = held;
}

} // namespace

StartupState HandOff(std::vector<std::string> args, const std::string& folder) {
    StartupState state;
    state.folder = folder;
    state.args = std::move(args);
    try {
        deliver(state.args, folder, state);
    } catch (const platform::InOutError& error) {
        state.handOffError = error;
        return state;
    }
    try {
        tryBecomeDisplayInstance(folder, state);
    } catch (const platform::InOutError& error) {
        state.instanceError = error;
    }
    return state;
}
