#pragma once
// The one rule for files that must be regular files: a folder, a FIFO or a device in their place
// is an I/O error, never a blocking open. For the OS layer's own *_posix.cpp files.
#include "platform/core/descriptor.h"

#include <string>
#include <sys/stat.h>

namespace platform {

// Opens path with flags (O_NONBLOCK, O_CLOEXEC and O_NOCTTY added; mode for O_CREAT) and
// refuses anything but a regular file. Raises InOutError.
Descriptor OpenRegularFile(const std::string& path, int flags, mode_t mode = 0600);

// As OpenRegularFile for reading, but a file that does not exist (ENOENT) gives a closed
// descriptor: one call where a look and an open would take two.
Descriptor OpenRegularFileIfPresent(const std::string& path);

// The error for a file st that is no regular file: "Is a directory" or "Not a regular file".
[[noreturn]] void RaiseNotRegular(const std::string& path, const struct stat& st);

} // namespace platform
