// The program entry. A run with a message hands it over before anything else and, when another
// process is the display instance, ends there without touching any GUI library. A usage error
// touches nothing: no number is drawn, no window opens. A window is the
// window program's: a display instance or a failed hand-off's error window starts it detached and
// ends as soon as it knows whether the display opened; a run without arguments becomes it.
#include "app/command_line.h"
#include "app/show_command.h"
#include "app/spool/hand_off.h"
#include "app/spool/lock_names.h"
#include "app/status_report.h"
#include "app/usage.h"
#include "app/window_start.h"
#include "platform/core/inout_error.h"
#include "platform/core/program_folder.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One error window at a time: the others only tell standard error. Either way the message is not
// in the spool, which the status says.
int showHandOffError(const StartupState& state) {
    std::string line = state.handOffError->what();
    try {
        auto errorLock = platform::NamedMutex::tryCreate(LockFilePath(state.folder, ErrorLockName));
        if (errorLock && DisplayAvailable()) {
            if (auto problem = StartDetachedWindow(state, &*errorLock)) line += "; no window: " + *problem;
        }
    } catch (const platform::InOutError& error) {
        line += "; no window: " + std::string(error.what());
    }
    std::fprintf(stderr, "plovix: %s\n", line.c_str());
    return 1;
}

// A number drawn for a path that named no file: the caller hears of it, and the status says that
// no message of its is in the spool.
int reportMissingMessage(const StartupState& state) {
    if (!state.missingMessage) return 0;
    std::fprintf(stderr, "plovix: %s: no such message file; number %d stays without a message\n",
                 state.missingMessage->c_str(), static_cast<int>(state.messageCount));
    return 1;
}

// After the hand-off nothing changes the status any more: the message is in the spool whatever
// keeps this run from showing a window.
void reportNoDisplayInstance(const StartupState& state) {
    if (state.missingMessage)
        std::fprintf(stderr, "plovix: cannot try for the display instance: %s\n",
                     state.instanceError->what());
    else
        std::fprintf(stderr,
                     "plovix: cannot try for the display instance: %s; message %d waits in the spool\n",
                     state.instanceError->what(), static_cast<int>(state.messageCount));
}

// A mail server's run often has no display. The message is not lost: it waits in the spool for
// the next display instance, so the run still succeeds.
int showDisplayInstance(const StartupState& state) {
    std::string problem = NoDisplayInEnvironment;
    if (DisplayAvailable()) {
        auto startProblem = StartDetachedWindow(state, nullptr);
        if (!startProblem) return 0;
        problem = *startProblem;
    }
    if (state.missingMessage)
        std::fprintf(stderr, "plovix: %s\n", problem.c_str());
    else
        std::fprintf(stderr, "plovix: %s; message %d waits in the spool\n", problem.c_str(),
                     static_cast<int>(state.messageCount));
    return 0;
}

// The window with the saved settings, in the foreground: the user started it.
int runWithoutArguments(const std::string& folder) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "plovix: %s\n", NoDisplayInEnvironment);
        return 1;
    }
    StartupState state;
    state.folder = folder;
    state.firstShow = FirstShow::Activated;
    return RunWindowInForeground(state);
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = platform::ProgramFolder();
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.command) {
    case Command::UsageError:
        std::fprintf(stderr, "plovix: %s\n%s", line.problem.c_str(), UsageSynopsis(argv[0]).c_str());
        return 2;
    case Command::Help:
        std::fputs(UsageText(argv[0], folder).c_str(), stdout);
        return 0;
    case Command::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case Command::Status:
        return ReportStatus(folder);
    case Command::Show:
    case Command::ShowWaiting:
        return ShowDisplayInstance(folder, line.command);
    case Command::WithoutArguments:
        return runWithoutArguments(folder);
    case Command::Deliver:
        break;
    }
    const StartupState state = HandOff(line.delivery, folder);
    if (state.handOffError) return showHandOffError(state);
    const int delivered = reportMissingMessage(state);
    if (state.instanceError) {
        reportNoDisplayInstance(state);
        return delivered;
    }
    if (state.displayInstance) return std::max(showDisplayInstance(state), delivered);
    return delivered;
}
