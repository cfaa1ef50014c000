#pragma once
// The folder of the running executable, where every file of the system lives.
#include <string>
#include <string_view>

namespace platform {

// The executable's full path as the system reports it.
std::string ExecutablePath();

// Everything before the last "/" of path; empty when it holds none.
std::string FolderOf(std::string_view path);

// FolderOf(ExecutablePath()). Never fails: an unknown executable path gives the empty text.
std::string ProgramFolder();

// ProgramFolder() + "/" + name.
std::string ProgramFile(std::string_view name);

} // namespace platform
