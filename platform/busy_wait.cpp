/*
 * Polls a file, with the calling thread asleep between tries, until it is free or a steady-clock
 * deadline has passed.
 */
#include "platform/busy_wait.h"

#include "platform/file_busy.h"
#include "platform/inout_error.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {

namespace {
constexpr auto Pause = std::chrono::milliseconds(1);
constexpr auto Limit = std::chrono::seconds(10);
} // namespace

void WaitWhileBusy(const std::string& path) {
    const auto giveUp = std::chrono::steady_clock::now() + Limit;
    while (FileIsBusy(path)) {
        // Checked only after a failed try, so a free file never raises.
        if (std::chrono::steady_clock::now() >= giveUp)
            throw InOutError(EBUSY, path, "The file stays in use by another process");
        std::this_thread::sleep_for(Pause);
    }
}

} // namespace platform
