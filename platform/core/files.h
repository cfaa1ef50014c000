#pragma once
// File existence, size and deletion. Failures raise InOutError with the errno. Only "no such
// file" (ENOENT) means missing: any other failing look at a name is an error, never an absence.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when a file (not a folder) of that name exists; false when nothing or something else of
// that name exists.
bool FileExists(const std::string& path);

enum class FileKind { Missing, Regular, Folder, Other };

// What the name leads to (after symbolic links): nothing, a regular file, a folder, or anything
// else (a FIFO, a device, a socket).
FileKind KindOf(const std::string& path);

// Size in bytes; raises InOutError when the file cannot be examined.
std::int64_t FileSize(const std::string& path);

// Creates the folder with mode 0700 unless a folder of that name exists; raises InOutError when
// that fails or the name is taken by something else.
void MakeFolder(const std::string& path);

// Opens the file for reading and closes it again: raises InOutError when it cannot be opened.
void OpenAndClose(const std::string& path);

// Gives the file at from the name to, which must be free: a file in the way is never replaced.
// Raises InOutError naming from when that fails.
void MoveFile(const std::string& from, const std::string& to);

// Deletes the file; raises InOutError when that fails.
void DeleteFile(const std::string& path);

// The names of the entries of the folder, in no particular order, without "." and "..";
// raises InOutError when the folder cannot be read.
std::vector<std::string> EntryNamesIn(const std::string& folder);

// Calls visit with the name of each entry as EntryNamesIn gives them, as the folder is read.
void ForEachEntryName(const std::string& folder, const std::function<void(std::string_view name)>& visit);

} // namespace platform
