#pragma once
// The waits of the system on a file that another process has open. Raises InOutError (EBUSY,
// naming the file) when the file stays busy for 10 seconds, so that no wait lasts for ever.
#include <string>

namespace platform {

// Tries FileIsBusy again and again, 1 ms apart, without handling window messages.
void WaitWhileBusy(const std::string& path);

} // namespace platform
