#include "platform/named_mutex.h"

#include "platform/inout_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

std::optional<NamedMutex> NamedMutex::tryCreate(const std::string& path) {
    // The lock file stays in place for good: deleting it would let two processes lock two
    // different files of the same name. The lock lives as long as the descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) InOutError::raiseErrno(path);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return NamedMutex(fd);
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return std::nullopt;
        errno = err;
        InOutError::raiseErrno(path);
    }
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

NamedMutex::~NamedMutex() {
    close();
}

void NamedMutex::close() {
    if (fd_ < 0) return;
    // Closing the only descriptor of the open file drops the lock.
    ::close(std::exchange(fd_, -1));
}

} // namespace platform
