#include "app/spool/spool_cleanup.h"

#include "app/spool/spool_files.h"
#include "app/spool/spool_lock.h"
#include "platform/core/files.h"

#include <chrono>

void EmptySpool(const std::string& folder, std::int32_t& counter, std::chrono::milliseconds limit,
                const std::function<void()>& betweenSlices) {
    using Clock = std::chrono::steady_clock;
    constexpr auto Slice = std::chrono::milliseconds(20);
    SpoolLock lock = TakeSpoolLock(folder);
    counter = 0;
    const std::string counterFile = CounterFilePath(folder);
    if (platform::FileExists(counterFile)) {
        WaitUntilNotBusy(counterFile, limit);
        counter = ReadCounter(folder);
        platform::DeleteFile(counterFile);
    }
    // Files above the counter were never handed out by this spool's numbering: they stay.
    Clock::time_point sliceStart = Clock::now();
    for (const std::int32_t n : StoredMessageNumbers(folder, 1, counter)) {
        const std::string path = MessageFilePath(folder, n);
        if (!platform::FileExists(path)) continue;
        platform::OpenAndClose(path);
        platform::DeleteFile(path);
        if (Clock::now() - sliceStart >= Slice) {
            betweenSlices();
            sliceStart = Clock::now();
        }
    }
    ReleaseSpoolLock(lock);
}
