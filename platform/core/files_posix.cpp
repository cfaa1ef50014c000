#include "platform/core/files.h"

#include "platform/core/descriptor.h"
#include "platform/core/directory.h"
#include "platform/core/inout_error.h"
#include "platform/core/interrupted.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool FileExists(const std::string& path) {
    return KindOf(path) == FileKind::Regular;
}

FileKind KindOf(const std::string& path) {
    struct stat st {};
    if (Uninterrupted([&] { return ::stat(path.c_str(), &st); }) != 0) {
        // A failing look (EIO, EACCES on the way) says nothing about the file: taking it for
        // missing would let a writer start the spool over on top of its messages.
        if (errno == ENOENT) return FileKind::Missing;
        InOutError::raiseErrno(path);
    }
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (Uninterrupted([&] { return ::stat(path.c_str(), &st); }) != 0) InOutError::raiseErrno(path);
    return st.st_size;
}

void MakeFolder(const std::string& path) {
    if (Uninterrupted([&] { return ::mkdir(path.c_str(), 0700); }) == 0) return;
    const int err = errno;
    if (err == EEXIST && KindOf(path) == FileKind::Folder) return;
    errno = err;
    InOutError::raiseErrno(path);
}

void OpenAndClose(const std::string& path) {
    // Not blocking: whatever the name stands for, the open returns at once.
    const Descriptor file(
        Uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }));
    if (!file.isOpen()) InOutError::raiseErrno(path);
}

void MoveFile(const std::string& from, const std::string& to) {
    if (Uninterrupted(
            [&] { return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE); }) == 0)
        return;
    if (errno != EINVAL) InOutError::raiseErrno(from);
    // A file system that cannot promise not to replace: a hard link fails on a name in use.
    if (Uninterrupted([&] { return ::link(from.c_str(), to.c_str()); }) != 0) InOutError::raiseErrno(from);
    if (Uninterrupted([&] { return ::unlink(from.c_str()); }) != 0) InOutError::raiseErrno(from);
}

void DeleteFile(const std::string& path) {
    if (Uninterrupted([&] { return ::unlink(path.c_str()); }) != 0) InOutError::raiseErrno(path);
}

std::vector<std::string> EntryNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    ForEachEntryName(folder, [&](std::string_view name) { names.emplace_back(name); });
    return names;
}

void ForEachEntryName(const std::string& folder, const std::function<void(std::string_view name)>& visit) {
    const Directory dir(Uninterrupted([&] { return ::opendir(folder.empty() ? "/" : folder.c_str()); }));
    if (!dir.isOpen()) InOutError::raiseErrno(folder);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno == EINTR) continue;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") visit(name);
    }
    if (errno != 0) InOutError::raiseErrno(folder);
}

} // namespace platform
