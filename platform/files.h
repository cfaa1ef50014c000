#pragma once
// File existence, size and deletion. Failures raise InOutError with the errno.
#include <cstdint>
#include <string>

namespace platform {

// True when a file (not a folder) of that name exists.
bool FileExists(const std::string& path);

// Size in bytes; raises InOutError when the file cannot be examined.
std::int64_t FileSize(const std::string& path);

// Deletes the file; raises InOutError when that fails.
void DeleteFile(const std::string& path);

} // namespace platform
