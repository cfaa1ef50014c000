#pragma once
// The spool lock: the named mutex SpoolLockName (lock_names.h) in the program folder, held by one process
// at a time while it touches any spool file. The guard releases it on every way out of a scope,
// an InOutError included, so no other process waits for ever.
#include "platform/core/named_mutex.h"

#include <optional>
#include <string>
#include <utility>

class SpoolLock {
  public:
    explicit SpoolLock(platform::NamedMutex mutex) : mutex_(std::move(mutex)) {}

    void release() { mutex_.close(); }

  private:
    platform::NamedMutex mutex_;
};

// Returns once this process holds the spool lock of folder, handling pending window messages
// between tries while a window's pump is installed (otherwise sleeping until the lock is free). Raises
// InOutError when the lock file cannot be opened or created.
SpoolLock TakeSpoolLock(const std::string& folder);

// The spool lock of folder when no other process holds it; nullopt at once when one does. Raises
// InOutError as TakeSpoolLock does.
std::optional<SpoolLock> TryTakeSpoolLock(const std::string& folder);

// Gives the lock up before the guard's scope ends.
void ReleaseSpoolLock(SpoolLock& lock);
