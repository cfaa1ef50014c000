#include "platform/core/replacement_file.h"

#include "platform/core/decimal_digit.h"
#include "platform/core/inout_error.h"
#include "platform/core/interrupted.h"
#include "platform/core/regular_file.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view TemporaryMark = ".tmp";

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A rename would replace a file in the way whatever its mode: refuse what this user may not write.
void checkReplaceable(const std::string& path) {
    struct stat st {};
    if (Uninterrupted([&] { return ::stat(path.c_str(), &st); }) != 0) {
        if (errno == ENOENT) return;
        InOutError::raiseErrno(path);
    }
    if (!S_ISREG(st.st_mode)) RaiseNotRegular(path, st);
    if (Uninterrupted([&] { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS); }) != 0)
        InOutError::raiseErrno(path);
}

// Puts the file from in place of the file to, atomically: every reader, and a writer killed at any
// instant, sees either the old file or the whole new one. A plain rename over an existing file
// makes ext4 write the new file's data out at once (its auto_da_alloc safeguard), which costs more
// than a whole hand-off; exchanging the two names and then deleting the old file is as atomic and
// leaves the writing to the system's usual schedule.
int replaceFile(const std::string& from, const std::string& to) {
    if (Uninterrupted([&] {
            return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
        }) == 0) {
        Uninterrupted([&] { return ::unlink(from.c_str()); });
        return 0;
    }
    // ENOENT: nothing to replace yet. EINVAL: a file system that cannot exchange names.
    return Uninterrupted([&] { return ::rename(from.c_str(), to.c_str()); });
}

} // namespace

std::string TemporaryPathOf(const std::string& path, long processId, const std::string& folder) {
    std::string name = path;
    if (!folder.empty()) {
        const size_t slash = path.find_last_of('/');
        name = folder + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return name.append(TemporaryMark).append(std::to_string(processId));
}

bool IsTemporaryFileName(std::string_view name) {
    const size_t mark = name.rfind(TemporaryMark);
    return mark != std::string_view::npos && mark != 0 &&
           IsDecimalDigits(name.substr(mark + TemporaryMark.size()));
}

bool RemoveAbandonedTemporaryFile(const std::string& path) {
    const Descriptor file(Uninterrupted(
        [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY); }));
    if (!file.isOpen()) return false;
    struct stat opened {};
    struct stat named {};
    if (Uninterrupted([&] { return ::fstat(file.get(), &opened); }) != 0 || !S_ISREG(opened.st_mode))
        return false;
    // A live writer holds the lock for as long as the file grows.
    if (Uninterrupted([&] { return ::flock(file.get(), LOCK_EX | LOCK_NB); }) != 0) return false;
    if (Uninterrupted([&] { return ::stat(path.c_str(), &named); }) != 0 || !sameFile(opened, named))
        return false;
    return Uninterrupted([&] { return ::unlink(path.c_str()); }) == 0;
}

ReplacementFile::ReplacementFile(std::string path, const std::string& temporaryFolder)
    : path_(std::move(path)), temporaryPath_(TemporaryPathOf(path_, ::getpid(), temporaryFolder)) {
    for (;;) {
        Descriptor file(Uninterrupted([&] {
            return ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                          0600);
        }));
        if (!file.isOpen()) InOutError::raiseErrno(path_);
        // The lock tells whoever clears abandoned files that this one has a writer. Between the
        // open and the lock a clean-up may take the file away: then the name no longer leads to
        // the locked file, and the file is made anew.
        struct stat opened {};
        struct stat named {};
        if (Uninterrupted([&] { return ::flock(file.get(), LOCK_EX | LOCK_NB); }) == 0 &&
            Uninterrupted([&] { return ::fstat(file.get(), &opened); }) == 0 &&
            Uninterrupted([&] { return ::stat(temporaryPath_.c_str(), &named); }) == 0 &&
            sameFile(opened, named)) {
            // Only a file left by an earlier process of the same id has content. Truncating an
            // empty file would not be free: ext4 then writes the new data out at close.
            if (opened.st_size > 0 && Uninterrupted([&] { return ::ftruncate(file.get(), 0); }) != 0) {
                const int err = errno;
                Uninterrupted([&] { return ::unlink(temporaryPath_.c_str()); });
                errno = err;
                InOutError::raiseErrno(path_);
            }
            file_ = std::move(file);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ReplacementFile::~ReplacementFile() {
    if (file_.isOpen()) Uninterrupted([&] { return ::unlink(temporaryPath_.c_str()); });
}

void ReplacementFile::replace(const std::string& target, Durability durability) {
    checkReplaceable(target);
    if (durability == Durability::SyncedBeforeRename &&
        Uninterrupted([&] { return ::fsync(file_.get()); }) != 0)
        InOutError::raiseErrno(target);
    // The temporary file stays locked until it has its place: a second descriptor keeps the
    // lock while the close reports the write's own errors (as a network file system gives them).
    const Descriptor lock(Uninterrupted([&] { return ::dup(file_.get()); }));
    if (!lock.isOpen()) InOutError::raiseErrno(target);
    const auto fail = [&] {
        const int err = errno;
        Uninterrupted([&] { return ::unlink(temporaryPath_.c_str()); });
        errno = err;
        InOutError::raiseErrno(target);
    };
    if (!file_.close()) fail();
    if (replaceFile(temporaryPath_, target) != 0) fail();
}

} // namespace platform
