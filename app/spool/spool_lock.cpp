#include "app/spool/spool_lock.h"

#include "app/spool/lock_names.h"
#include "platform/core/process_messages.h"

SpoolLock TakeSpoolLock(const std::string& folder) {
    const std::string path = LockFilePath(folder, SpoolLockName);
    // With no window to keep answering, the wait sleeps in the kernel: a crowd of deliveries
    // queued behind one holder then costs nothing while it waits.
    if (!platform::HasMessagePump()) return SpoolLock(platform::NamedMutex::waitFor(path));
    for (;;) {
        if (auto mutex = platform::NamedMutex::tryCreate(path)) return SpoolLock(std::move(*mutex));
        platform::ProcessMessages();
    }
}

std::optional<SpoolLock> TryTakeSpoolLock(const std::string& folder) {
    if (auto mutex = platform::NamedMutex::tryCreate(LockFilePath(folder, SpoolLockName)))
        return SpoolLock(std::move(*mutex));
    return std::nullopt;
}

void ReleaseSpoolLock(SpoolLock& lock) {
    lock.release();
}
