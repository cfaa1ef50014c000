/*
 * Reading is one loop that ends at end of file or at the limit. Replacing opens the target for
 * writing before anything else, so a file this process may not write fails with nothing created.
 * The new content then goes to a ReplacementFile, which gets the old mode and owner, the bytes,
 * and last the rename. Only when the folder refuses that temporary file is the descriptor opened
 * at the start overwritten instead.
 */
#include "platform/core/file_bytes.h"

#include "platform/core/descriptor.h"
#include "platform/core/inout_error.h"
#include "platform/core/interrupted.h"
#include "platform/core/regular_file.h"
#include "platform/core/replacement_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = Uninterrupted([&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than it was given; the rest goes round again.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A folder that takes no new file: the errors of creating one there.
bool folderRefusesNewFile(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

void writeInPlace(const std::string& path, Descriptor& file, std::string_view bytes) {
    // The cut comes after the write: 10 bytes written over a file of 25 leave 25 until ftruncate
    // drops the last 15. The close is checked too, as some file systems report a failed write only
    // there.
    if (Uninterrupted([&] { return ::lseek(file.get(), 0, SEEK_SET); }) != 0 ||
        !writeAll(file.get(), bytes) ||
        Uninterrupted([&] { return ::ftruncate(file.get(), static_cast<off_t>(bytes.size())); }) != 0 ||
        !file.close())
        InOutError::raiseErrno(path);
}

} // namespace

std::string ReadFileBytes(const std::string& path) {
    return ReadFileHead(path, std::numeric_limits<std::size_t>::max());
}

std::string ReadFileHead(const std::string& path, std::size_t limit) {
    Descriptor file = OpenRegularFile(path, O_RDONLY);
    std::string bytes;
    char chunk[64 * 1024];
    while (bytes.size() < limit) {
        // Asking for no more than what is left keeps the result within limit: for 100000, a full
        // first read of 65536 bytes leaves 34464 to ask for.
        const ssize_t n = Uninterrupted(
            [&] { return ::read(file.get(), chunk, std::min(sizeof chunk, limit - bytes.size())); });
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            InOutError::raiseErrno(path);
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

void ReplaceFileBytes(const std::string& path, std::string_view bytes) {
    Descriptor file = OpenRegularFile(path, O_WRONLY);
    struct stat st {};
    if (Uninterrupted([&] { return ::fstat(file.get(), &st); }) != 0) InOutError::raiseErrno(path);
    // A link stays a link: the file it leads to is the one replaced.
    char* resolved = Uninterrupted([&] { return ::realpath(path.c_str(), nullptr); });
    if (!resolved) InOutError::raiseErrno(path);
    const std::string target = resolved;
    std::free(resolved);

    std::unique_ptr<ReplacementFile> replacement;
    try {
        replacement = std::make_unique<ReplacementFile>(target);
    } catch (const InOutError& error) {
        if (!folderRefusesNewFile(error.code())) throw;
        writeInPlace(path, file, bytes);
        return;
    }
    // From here on, an exception destroys replacement, which deletes the temporary file; the old
    // file is still untouched.
    const int fd = replacement->descriptor();
    // The file keeps its looks: permission bits, and its owner where this process may give it.
    if (Uninterrupted([&] { return ::fchmod(fd, st.st_mode & 07777); }) != 0) InOutError::raiseErrno(path);
    if (Uninterrupted([&] { return ::fchown(fd, st.st_uid, st.st_gid); }) != 0 && errno != EPERM)
        InOutError::raiseErrno(path);
    if (!writeAll(fd, bytes)) InOutError::raiseErrno(path);
    replacement->replace(target, Durability::SyncedBeforeRename);
}

} // namespace platform
