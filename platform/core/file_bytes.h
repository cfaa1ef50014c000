#pragma once
// Whole files as bytes, for files that the system edits rather than writes anew. Failures raise
// InOutError with the errno.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Every byte of the file. Anything but a regular file is an error, never a blocking open.
std::string ReadFileBytes(const std::string& path);
// The first limit bytes of the file, or all of a shorter one; the rest is never read.
std::string ReadFileHead(const std::string& path, std::size_t limit);

// Puts bytes in place of the file's content. The file must be open to writing by this process:
// the rename alone would replace a read-only file in a writable folder. A temporary file beside
// it, with the file's permission bits, is renamed over it, so a kill or a full disk leaves the
// old file or the whole new one; where the folder takes no new file, the file is written in place.
void ReplaceFileBytes(const std::string& path, std::string_view bytes);

} // namespace platform
