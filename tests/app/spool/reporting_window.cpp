// Stands in for plovix-window in the process tests: takes over the locks as the real window does,
// writes the state that plovix handed it into "window-report" in its folder, tells its starter that
// the display opened, and keeps the "window" open until a file "close-window" appears; then it
// gives up the instance mutex as the real window's shutdown does and reports "closed". Asked for
// the display's line of "plovix --status", it prints a line of its own.
#include "app/spool/lock_names.h"
#include "app/window_arguments.h"
#include "platform/core/detach.h"
#include "platform/core/program_folder.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    // The display's line of "plovix --status", which the real window program tells.
    if (argc == 2 && std::string_view(argv[1]) == PLOVIX_PROBE_DISPLAY_OPTION) {
        std::printf("display: told by the reporting stand-in\n");
        return 0;
    }
    auto start = ParseWindowArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!start) return 64;
    const std::string folder = platform::ProgramFolder();
    const StartupState& state = start->state;
    std::optional<platform::NamedMutex> instance, errorLock;
    if (start->instanceMutexFd >= 0) {
        instance =
            platform::NamedMutex::adopt(start->instanceMutexFd, LockFilePath(folder, InstanceMutexName));
        instance->writeContent(std::to_string(::getpid()));
    }
    if (start->errorLockFd >= 0)
        errorLock = platform::NamedMutex::adopt(start->errorLockFd, LockFilePath(folder, ErrorLockName));
    {
        std::ofstream report(folder + "/window-report");
        report << "displayInstance " << (state.displayInstance ? 1 : 0) << "\n"
               << "messageCount " << state.messageCount << "\n"
               << "args " << state.args.size() << "\n"
               << "error " << (state.handOffError ? state.handOffError->what() : "none") << "\n"
               << "errorLock " << (errorLock ? 1 : 0) << "\n"
               << "ownSession " << (::getsid(0) == ::getpid() ? 1 : 0) << "\n"
               << "activated " << (state.firstShow == FirstShow::Activated ? 1 : 0) << "\n"
               << "window\n";
    }
    if (start->reportFd >= 0) platform::SendReport(platform::Descriptor(start->reportFd), "ok");
    while (::access((folder + "/close-window").c_str(), F_OK) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (instance) instance->close();
    std::ofstream(folder + "/window-report", std::ios::app) << "closed\n";
    return 0;
}
