#include "platform/core/file_busy.h"

#include "platform/core/decimal_digit.h"
#include "platform/core/descriptor.h"
#include "platform/core/directory.h"
#include "platform/core/files.h"
#include "platform/core/interrupted.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Another opener breaks our short lease with SIGIO, whose default action would end this process.
void ignoreLeaseBreaks() {
    static const bool ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGIO, &action, nullptr) == 0;
    }();
    (void)ignored;
}

bool processHasOpen(int procFd, const char* pid, const struct stat& file) {
    Descriptor fdDir(Uninterrupted([&] {
        return ::openat(procFd, (std::string(pid) + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }));
    if (!fdDir.isOpen()) return false; // gone, or not ours to inspect
    const int fdDirFd = fdDir.get();
    Directory fds(Uninterrupted([&] { return ::fdopendir(fdDirFd); }));
    if (!fds.isOpen()) return false;
    // The directory stream owns the descriptor from here on.
    fdDir.release();
    while (const dirent* entry = ::readdir(fds.get())) {
        struct stat target {};
        // The entries are links to the open files: stat follows them to the file itself.
        if (Uninterrupted([&] { return ::fstatat(fdDirFd, entry->d_name, &target, 0); }) == 0 &&
            target.st_dev == file.st_dev && target.st_ino == file.st_ino)
            return true;
    }
    return false;
}

} // namespace

bool OtherProcessHasOpen(const std::string& path) {
    struct stat file {};
    if (Uninterrupted([&] { return ::stat(path.c_str(), &file); }) != 0) return false;
    Directory proc(Uninterrupted([&] { return ::opendir("/proc"); }));
    if (!proc.isOpen()) return false;
    const int procFd = ::dirfd(proc.get());
    const std::string self = std::to_string(::getpid());
    while (const dirent* entry = ::readdir(proc.get())) {
        if (!IsDecimalDigits(entry->d_name) || entry->d_name == self) continue;
        if (processHasOpen(procFd, entry->d_name, file)) return true;
    }
    return false;
}

bool FileIsBusy(const std::string& path) {
    if (!FileExists(path)) return false;
    ignoreLeaseBreaks();
    // O_NONBLOCK: an open that meets another process's lease fails at once instead of waiting.
    Descriptor file(
        Uninterrupted([&] { return ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }));
    if (!file.isOpen()) return errno == EWOULDBLOCK || errno == ETXTBSY;
    // A write lease is granted only while no other descriptor of the file is open anywhere.
    const bool leased = Uninterrupted([&] { return ::fcntl(file.get(), F_SETLEASE, F_WRLCK); }) == 0;
    const int err = errno;
    if (leased) Uninterrupted([&] { return ::fcntl(file.get(), F_SETLEASE, F_UNLCK); });
    file.close();
    if (leased) return false;
    if (err == EAGAIN) return true;
    // Not the file's owner, or a file system without leases.
    return OtherProcessHasOpen(path);
}

} // namespace platform
