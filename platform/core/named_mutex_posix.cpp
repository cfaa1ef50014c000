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
Descriptor openLockFile(const std::string& path) {
    Descriptor file(
        Uninterrupted([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600); }));
    if (!file.isOpen() && (errno == EACCES || errno == EROFS)) {
        const int refused = errno;
        file =
            Descriptor(Uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }));
        // No lock file to read either: what failed is its making, in a folder that refuses it.
        if (!file.isOpen() && errno == ENOENT) errno = refused;
    }
    if (!file.isOpen()) InOutError::raiseErrno(path);
    return file;
}

enum class Blocking { No, Yes };

// True once the lock is ours, false when another holder has it (only without blocking); raises
// on any other error.
bool lockFile(const Descriptor& file, const std::string& path, Blocking blocking) {
    const int operation = blocking == Blocking::Yes ? LOCK_EX : LOCK_EX | LOCK_NB;
    for (;;) {
        if (Uninterrupted([&] { return ::flock(file.get(), operation); }) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        InOutError::raiseErrno(path);
    }
}

} // namespace

std::optional<NamedMutex> NamedMutex::tryCreate(const std::string& path) {
    Descriptor file = openLockFile(path);
    if (!lockFile(file, path, Blocking::No)) return std::nullopt;
    return NamedMutex(std::move(file), path);
}

NamedMutex NamedMutex::waitFor(const std::string& path) {
    Descriptor file = openLockFile(path);
    lockFile(file, path, Blocking::Yes);
    return NamedMutex(std::move(file), path);
}

NamedMutex NamedMutex::adopt(int fd, std::string path) {
    Uninterrupted([&] { return ::fcntl(fd, F_SETFD, FD_CLOEXEC); });
    return NamedMutex(Descriptor(fd), std::move(path));
}

int NamedMutex::keepAcrossExec() {
    Uninterrupted([&] { return ::fcntl(file_.get(), F_SETFD, 0); });
    return file_.get();
}

void NamedMutex::writeContent(const std::string& text) {
    // The lock file is never replaced (see tryCreate): rewritten in place through the holder's
    // own descriptor.
    if (Uninterrupted([&] { return ::ftruncate(file_.get(), 0); }) != 0) InOutError::raiseErrno(path_);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Uninterrupted([&] {
            return ::pwrite(file_.get(), text.data() + done, text.size() - done, static_cast<off_t>(done));
        });
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) InOutError::raiseErrno(path_);
        done += static_cast<size_t>(n);
    }
}

void NamedMutex::close() {
    // Closing the only descriptor of the open file drops the lock.
    file_.close();
}

} // namespace platform
