/*
 * Polls a file and handles window messages between tries, so other handlers can run before the
 * wait returns. A free file returns at once, even with a limit of 0.
 */
#include "platform/core/busy_wait.h"

#include "platform/core/file_busy.h"
#include "platform/core/inout_error.h"
#include "platform/core/process_messages.h"

#include <cerrno>

namespace platform {

void WaitWhileFileIsBusy(const std::string& path, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (FileIsBusy(path)) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw InOutError(EBUSY, path, "Another program keeps the file open");
        ProcessMessages();
    }
}

} // namespace platform
