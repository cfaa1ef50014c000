#include "platform/core/named_mutex.h"

#include "platform/core/inout_error.h"
#include "platform/core/interrupted.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The lock file stays in place for good: deleting it would let two processes lock two different
// files of the same name. The lock lives as long as the descriptor.
// Opened for writing where it may be, so that a holder can say who it is; a lock file that only
// others may write still locks.
int openLockFile(const std::string& path) {
    int fd =
        Uninterrupted([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600); });
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = Uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0) InOutError::raiseErrno(path);
    return fd;
}

enum class Blocking { No, Yes };

// True once the lock is ours, false when another holder has it (only without blocking); raises
// on any other error, closing fd.
bool lockFile(int fd, const std::string& path, Blocking blocking) {
    const int operation = blocking == Blocking::Yes ? LOCK_EX : LOCK_EX | LOCK_NB;
    for (;;) {
        if (Uninterrupted([&] { return ::flock(fd, operation); }) == 0) return true;
        if (errno == EINTR) continue;
        const int err = errno;
        CloseDescriptor(fd);
        if (err == EWOULDBLOCK) return false;
        errno = err;
        InOutError::raiseErrno(path);
    }
}

} // namespace

std::optional<NamedMutex> NamedMutex::tryCreate(const std::string& path) {
    const int fd = openLockFile(path);
    if (!lockFile(fd, path, Blocking::No)) return std::nullopt;
    NamedMutex mutex(fd);
    mutex.path_ = path;
    return mutex;
}

NamedMutex NamedMutex::waitFor(const std::string& path) {
    const int fd = openLockFile(path);
    lockFile(fd, path, Blocking::Yes);
    NamedMutex mutex(fd);
    mutex.path_ = path;
    return mutex;
}

NamedMutex NamedMutex::adopt(int fd, std::string path) {
    NamedMutex mutex(fd);
    Uninterrupted([&] { return ::fcntl(fd, F_SETFD, FD_CLOEXEC); });
    mutex.path_ = std::move(path);
    return mutex;
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

int NamedMutex::keepAcrossExec() {
    Uninterrupted([&] { return ::fcntl(fd_, F_SETFD, 0); });
    return fd_;
}

void NamedMutex::writeContent(const std::string& text) {
    // The lock file is never replaced (see tryCreate): rewritten in place through the holder's
    // own descriptor.
    if (Uninterrupted([&] { return ::ftruncate(fd_, 0); }) != 0) InOutError::raiseErrno(path_);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Uninterrupted(
            [&] { return ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done)); });
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) InOutError::raiseErrno(path_);
        done += static_cast<size_t>(n);
    }
}

NamedMutex::~NamedMutex() {
    close();
}

void NamedMutex::close() {
    if (fd_ < 0) return;
    // Closing the only descriptor of the open file drops the lock.
    CloseDescriptor(std::exchange(fd_, -1));
}

} // namespace platform
