#include "tests/app/spool/program_copy.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr uid_t Nobody = 65534;
bool runAsRoot() {
    return ::geteuid() == 0;
}
} // namespace

ProgramCopy::ProgramCopy(WindowModule module) {
    fs::copy_file(PVX_PLOVIX, file("plovix"));
    fs::copy_file(module == WindowModule::Real ? PVX_WINDOW_MODULE : PVX_REPORTING_WINDOW_MODULE,
                  file("libplovix-gui.so"));
    for (const auto& entry : fs::directory_iterator(PVX_DIST_FOLDER)) {
        if (entry.path().filename() == "CMakeLists.txt") continue;
        fs::copy(entry.path(), file(entry.path().filename().string()), fs::copy_options::recursive);
    }
}

void ProgramCopy::giveToUnprivilegedUser() const {
    if (!runAsRoot()) return;
    EXPECT_EQ(::chown(folder().c_str(), Nobody, Nobody), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder()))
        EXPECT_EQ(::lchown(entry.path().c_str(), Nobody, Nobody), 0) << entry.path();
}

ChildProcess ProgramCopy::start(const std::vector<std::string>& args, Display display,
                                const std::string& workingFolder, User user) const {
    std::vector<std::string> argv;
    if (user == User::Unprivileged && runAsRoot())
        argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    argv.push_back(file("plovix"));
    argv.insert(argv.end(), args.begin(), args.end());
    ChildOptions options;
    options.workingFolder = workingFolder;
    options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    if (display == Display::Offscreen) options.setEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}};
    return ChildProcess(argv, options);
}
