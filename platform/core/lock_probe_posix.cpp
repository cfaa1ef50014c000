#include "platform/core/lock_probe.h"

#include "platform/core/interrupted.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

bool IsMutexHeld(const std::string& path) {
    struct stat file {};
    if (Uninterrupted([&] { return ::stat(path.c_str(), &file); }) != 0) return false;
    // The kernel lists every lock it holds: "1: FLOCK ADVISORY WRITE pid MAJOR:MINOR:INODE ...",
    // the device numbers in hexadecimal; a waiter's line has "->" after the ordinal.
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", ::major(file.st_dev), ::minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string ordinal, kind, mode, access, pid, where;
        fields >> ordinal >> kind;
        if (kind == "->") continue;
        fields >> mode >> access >> pid >> where;
        if (kind == "FLOCK" && where == device) return true;
    }
    return false;
}

} // namespace platform
