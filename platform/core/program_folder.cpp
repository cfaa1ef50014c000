/*
 * Derives the program's folder and the paths of files in it from the executable's path.
 */
#include "platform/core/program_folder.h"

namespace platform {

std::string FolderOf(std::string_view path) {
    // "/opt/run" gives "/opt"; "/run" gives the empty text.
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash));
}

std::string ProgramFolder() {
    return FolderOf(ExecutablePath());
}

std::string ProgramFile(std::string_view name) {
    std::string file = ProgramFolder();
    file += '/';
    file += name;
    return file;
}

} // namespace platform
