#pragma once
// The system's waits on a file that another process holds open: pending window messages are
// handled between tries (about 1 ms each), and no wait lasts for ever.
// Raises InOutError (EBUSY, naming the file) when the file is still busy after the limit.
#include <chrono>
#include <string>

namespace platform {

inline constexpr std::chrono::milliseconds BusyWaitLimit{10000};

// Returns once FileIsBusy(path) is false.
void WaitWhileFileIsBusy(const std::string& path, std::chrono::milliseconds limit = BusyWaitLimit);

} // namespace platform
