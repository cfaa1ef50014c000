#include "app/spool/spool_lock.h"

#include "platform/core/process_messages.h"

SpoolLock TakeSpoolLock(const std::string& folder) {
    const std::string path = folder + "/KestrovaPlovixWrite";
    for (;;) {
        if (auto mutex = platform::NamedMutex::tryCreate(path)) return SpoolLock(std::move(*mutex));
        platform::ProcessMessages();
    }
}

void ReleaseSpoolLock(SpoolLock& lock) {
    lock.release();
}
