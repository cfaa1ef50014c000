/*
 * Starts the window program from the program folder, either detached or in place of this process.
 * Both ways pass the state as the command line that WindowArguments builds. Only the detached way
 * hands over descriptors and waits for an answer, which it turns into an error text or nullopt.
 */
#include "app/window_start.h"

#include "app/window_arguments.h"
#include "platform/core/detach.h"
#include "platform/core/inout_error.h"
#include "platform/core/program_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::string windowProgram(const StartupState& state) {
    return state.folder + "/" PLOVIX_WINDOW_PROGRAM;
}

} // namespace

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

std::optional<std::string> StartDetachedWindow(const StartupState& state, platform::NamedMutex* errorLock) {
    try {
        platform::ReportPipe report;
        WindowStart start;
        start.state = state;
        // The descriptors must be marked to survive exec before the start below; one without a
        // mutex stays -1.
        if (state.instanceMutex) start.instanceMutexFd = state.instanceMutex->keepAcrossExec();
        if (errorLock) start.errorLockFd = errorLock->keepAcrossExec();
        start.reportFd = report.writeEnd();
        platform::StartDetached(windowProgram(state), WindowArguments(start));
        // The window holds the locks from here on; it sends "ok", or what went wrong. A display
        // that never answers must not hold up the filter that started this run.
        const std::optional<std::string> answer = report.readAll(std::chrono::seconds(10));
        // No value means that the time ran out, an empty answer that the pipe closed with nothing
        // written; so this test comes before the answer is read.
        if (!answer) return "the window did not tell within 10 s whether its display opened";
        if (*answer == "ok") return std::nullopt;
        if (answer->empty()) return "the window program ended before it opened the display";
        return *answer;
    } catch (const platform::InOutError& error) {
        return "cannot start the window: " + std::string(error.what());
    }
}

int RunWindowInForeground(const StartupState& state) {
    WindowStart start;
    // The descriptors stay -1, so the window takes over no lock and does not count as the display
    // instance.
    start.state = state;
    try {
        platform::ExecProgram(windowProgram(state), WindowArguments(start));
    } catch (const platform::InOutError& error) {
        std::fprintf(stderr, "plovix: cannot start the window: %s\n", error.what());
    }
    return 1;
}
