#pragma once
// The names of the lock files in the program folder, each a named mutex; every user of a lock and
// the help text take its name from here.
#include <string>
#include <string_view>

// The spool lock: held while a process touches any spool file.
inline constexpr std::string_view SpoolLockName = "KestrovaPlovixWrite";
// The display instance's mutex; its holder writes its process id into the file.
inline constexpr std::string_view InstanceMutexName = "KestrovaPlovix";
// Held by the one window that shows a failed hand-off's error.
inline constexpr std::string_view ErrorLockName = "KestrovaPlovixError";

// The lock file of that name in the program folder.
inline std::string LockFilePath(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}
