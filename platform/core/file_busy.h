#pragma once
// Whether another process has a file open, for the waits that keep the system from meeting a file
// that an outside program (an indexer, a backup) is using. Never fails.
#include <string>

namespace platform {

// True when the file exists and another process has it open in any way. False for a missing
// file, and for a file that this process may not open for writing at all, so that the operation
// that follows reports a clear error instead of waiting without end.
bool FileIsBusy(const std::string& path);

// The fallback of FileIsBusy where no lease can be had: true when another process of those that
// this one may inspect has a descriptor of that file.
bool OtherProcessHasOpen(const std::string& path);

} // namespace platform
