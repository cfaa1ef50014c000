#include "platform/core/regular_file.h"

#include "platform/core/inout_error.h"
#include "platform/core/interrupted.h"

#include <cerrno>
#include <fcntl.h>

namespace platform {

namespace {

Descriptor openRegular(const std::string& path, int flags, mode_t mode, bool missingIsClosed) {
    // O_NONBLOCK: opening a FIFO or a device must not wait for its other end; such a file is
    // then refused before anything is read from or written to it.
    Descriptor file(
        Uninterrupted([&] { return ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode); }));
    if (!file.isOpen()) {
        if (missingIsClosed && errno == ENOENT) return file;
        InOutError::raiseErrno(path);
    }
    struct stat st {};
    if (Uninterrupted([&] { return ::fstat(file.get(), &st); }) != 0) InOutError::raiseErrno(path);
    if (!S_ISREG(st.st_mode)) RaiseNotRegular(path, st);
    return file;
}

} // namespace

Descriptor OpenRegularFile(const std::string& path, int flags, mode_t mode) {
    return openRegular(path, flags, mode, false);
}

Descriptor OpenRegularFileIfPresent(const std::string& path) {
    return openRegular(path, O_RDONLY, 0, true);
}

void RaiseNotRegular(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) throw InOutError(EISDIR, path, "Is a directory");
    throw InOutError(EINVAL, path, "Not a regular file");
}

} // namespace platform
