#include "platform/core/files.h"

#include "platform/core/descriptor.h"
#include "platform/core/directory.h"
#include "platform/core/inout_error.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileKind KindOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) InOutError::raiseErrno(path);
    return st.st_size;
}

void MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return;
    if (errno == EEXIST && KindOf(path) == FileKind::Folder) return;
    InOutError::raiseErrno(path);
}

void OpenAndClose(const std::string& path) {
    // Not blocking: whatever the name stands for, the open returns at once.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isOpen()) InOutError::raiseErrno(path);
}

void DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) InOutError::raiseErrno(path);
}

std::vector<std::string> EntryNamesIn(const std::string& folder) {
    const Directory dir(::opendir(folder.empty() ? "/" : folder.c_str()));
    if (!dir.isOpen()) InOutError::raiseErrno(folder);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
        errno = 0;
    }
    if (errno != 0) InOutError::raiseErrno(folder);
    return names;
}

} // namespace platform
