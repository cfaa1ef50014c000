/*
 * Fills a temporary program folder and starts the copied plovix from it as a child process. The
 * constructor lays out the files, and ownership can then be handed over before any run as the
 * unprivileged user. Each way of starting puts the copied executable before the caller's
 * arguments, drops the inherited display variables and sets only those the run needs, so the
 * tester's own desktop does not leak in.
 */
#include "tests/app/spool/program_copy.h"
#include "tests/platform/file_size_limit.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// The setpriv command in start() spells out the same number, so the two must change together.
constexpr uid_t Nobody = 65534;
bool runAsRoot() {
    return ::geteuid() == 0;
}
} // namespace

ProgramCopy::ProgramCopy(WindowProgram window) {
    // The window program with its debugging information is bigger than the test command lets a
    // test write.
    const BigFilesAllowed executables;
    fs::copy_file(PVX_PLOVIX, file("plovix"));
    fs::copy_file(window == WindowProgram::Real ? PVX_WINDOW_PROGRAM : PVX_REPORTING_WINDOW,
                  file("plovix-window"));
    for (const auto& entry : fs::directory_iterator(PVX_DIST_FOLDER)) {
        // The starter look is no part of a program folder until an installer lays it out.
        if (entry.path().filename() == "CMakeLists.txt" || entry.path().filename() == "Plovix.cfg") continue;
        // The language file is laid out by the main job and the install script only.
        if (entry.path().filename() == "Plovix.lng") continue;
        // Without the recursive option, a folder would be copied with only the files directly in
        // it.
        fs::copy(entry.path(), file(entry.path().filename().string()), fs::copy_options::recursive);
    }
}

void ProgramCopy::giveToUnprivilegedUser() const {
    // Without root, files cannot be given away, and the unprivileged user is then the tester, who
    // owns them already.
    if (!runAsRoot()) return;
    EXPECT_EQ(::chown(folder().c_str(), Nobody, Nobody), 0);
    // The iterator does not yield the folder itself, hence the separate call above. lchown changes
    // a symbolic link and not its target, which may lie outside the folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder()))
        EXPECT_EQ(::lchown(entry.path().c_str(), Nobody, Nobody), 0) << entry.path();
}

ChildProcess ProgramCopy::start(const std::vector<std::string>& args, Display display,
                                const std::string& workingFolder, User user) const {
    std::vector<std::string> argv;
    // Clearing the groups keeps root's supplementary ones from still granting access. The "--"
    // ends setpriv's options, so what follows is the command to run.
    if (user == User::Unprivileged && runAsRoot())
        argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    argv.push_back(file("plovix"));
    argv.insert(argv.end(), args.begin(), args.end());
    ChildOptions options;
    options.workingFolder = workingFolder;
    options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    if (display == Display::Offscreen) options.setEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}};
    if (display == Display::Unreachable) {
        // Looks for a display number without a socket file: if X4000 and X4001 exist, the run gets
        // ":4002".
        int number = 4000;
        while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
            ++number;
        options.setEnvironment = {{"DISPLAY", ":" + std::to_string(number)}};
    }
    if (display == Display::X) {
        const char* x = std::getenv("DISPLAY");
        // DISPLAY is also in the unset list, so the values set here must win over it. An unset
        // variable becomes an empty string, as a std::string must not be built from null.
        options.setEnvironment = {{"DISPLAY", x ? x : ""}, {"QT_QPA_PLATFORM", "xcb"}};
    }
    return ChildProcess(argv, options);
}

ChildProcess
ProgramCopy::startWith(const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& environment) const {
    std::vector<std::string> argv{file("plovix")};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildOptions options;
    options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    // The caller may set one of the dropped variables again with a value of its own.
    options.setEnvironment = environment;
    return ChildProcess(argv, options);
}

ChildProcess ProgramCopy::startOn(const std::string& display, const std::vector<std::string>& args) const {
    std::vector<std::string> argv{file("plovix")};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildOptions options;
    options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    options.setEnvironment = {{"DISPLAY", display}};
    return ChildProcess(argv, options);
}
