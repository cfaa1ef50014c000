#include "app/spool/spool_cleanup.h"

#include "app/spool/spool_files.h"
#include "app/spool/spool_lock.h"
#include "platform/core/files.h"

void EmptySpool(const std::string& folder, std::int32_t& counter) {
    SpoolLock lock = TakeSpoolLock(folder);
    counter = 0;
    const std::string counterFile = CounterFilePath(folder);
    if (platform::FileExists(counterFile)) {
        WaitUntilNotBusy(counterFile);
        counter = ReadCounter(folder);
        platform::DeleteFile(counterFile);
    }
    // Files above the counter were never handed out by this spool's numbering: they stay.
    for (const std::int32_t n : SpooledMessageNumbers(folder, 1, counter)) {
        const std::string path = MessageFilePath(folder, n);
        if (!platform::FileExists(path)) continue;
        platform::OpenAndClose(path);
        platform::DeleteFile(path);
    }
    ReleaseSpoolLock(lock);
}
