/*
 * Answers questions about a path with stat and removes it with unlink, turning a failed call's
 * errno into an InOutError for that path.
 */
#include "platform/files.h"

#include "platform/inout_error.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts; any stat failure reads as
    // false.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) InOutError::raiseErrno(path);
    return st.st_size;
}

void DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) InOutError::raiseErrno(path);
}

} // namespace platform
