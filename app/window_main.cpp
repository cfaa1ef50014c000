// The window program "plovix-window": plovix starts it for the display instance, for a failed
// hand-off's error window (both detached) and for a run without arguments (in its place). It takes
// over the locks that plovix took, so that they are held without a gap until its last step.
#include "app/display_report.h"
#include "app/spool/lock_names.h"
#include "app/window/gui_entry.h"
#include "app/window_arguments.h"
#include "platform/core/inout_error.h"
#include "platform/core/program_folder.h"
#include "platform/core/session_bus.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

// Tests and scripts find the holder of a lock in its file.
platform::NamedMutex takeOver(int fd, const std::string& path) {
    platform::NamedMutex mutex = platform::NamedMutex::adopt(fd, path);
    try {
        mutex.writeContent(std::to_string(::getpid()));
    } catch (const platform::InOutError&) {
        // A lock file that only others may write still locks; only the note of who holds it is missing.
    }
    return mutex;
}

// Where the users' runtime folders live; tests name a folder of their own, so that they never
// reach the machine's real session bus.
std::string runUserFolder() {
    const char* folder = std::getenv("PLOVIX_RUN_USER");
    return folder && *folder ? folder : platform::RunUserFolder;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == PLOVIX_PROBE_DISPLAY_OPTION) return ReportDisplay();
    std::optional<WindowStart> start = ParseWindowArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!start) {
        std::fprintf(stderr, "%s: started by plovix only\n", argv[0]);
        return 64;
    }
    // A mail filter starts the window without the session's bus; screen readers listen there.
    platform::UseDesktopSessionBus(runUserFolder());
    StartupState& state = start->state;
    state.folder = platform::ProgramFolder();
    if (start->instanceMutexFd >= 0) {
        auto held = std::make_shared<platform::NamedMutex>(
            takeOver(start->instanceMutexFd, LockFilePath(state.folder, InstanceMutexName)));
        state.instanceMutex = held;
        state.closeInstanceMutex = [held] { held->close(); };
    }
    std::optional<platform::NamedMutex> errorLock;
    if (start->errorLockFd >= 0)
        errorLock = takeOver(start->errorLockFd, LockFilePath(state.folder, ErrorLockName));
    return RunWindow(argc, argv, state, start->reportFd, [&] {
        state.closeInstanceMutex();
        if (errorLock) errorLock->close();
    });
}
