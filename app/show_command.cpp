/*
 * Opens the window without a delivery, in steps that each may end the run: look for waiting
 * messages, take the instance mutex, check for a display, then start the detached window. The
 * mutex passes into the StartupState, which carries it to the window. An InOutError from any step
 * is printed and gives status 1.
 */
#include "app/show_command.h"

#include "app/spool/lock_names.h"
#include "app/spool/waiting_messages.h"
#include "app/window_start.h"
#include "platform/core/inout_error.h"
#include "platform/core/named_mutex.h"

#include <cstdio>
#include <memory>

namespace {

StartupState displayInstanceState(const std::string& folder, Command command, platform::NamedMutex instance) {
    StartupState state;
    state.folder = folder;
    // The window takes a run with arguments for a display instance: it polls from the start.
    state.args = {command == Command::Show ? "--show" : "--show-waiting"};
    state.displayInstance = true;
    auto held = std::make_shared<platform::NamedMutex>(std::move(instance));
    // The closure and instanceMutex share one mutex object, so closing it through either gives it
    // up for both.
    state.closeInstanceMutex = [held] { held->close(); };
    state.instanceMutex = held;
    state.firstShow = command == Command::Show ? FirstShow::Activated : FirstShow::WithoutActivating;
    return state;
}

} // namespace

int ShowDisplayInstance(const std::string& folder, Command command) {
    try {
        // Asked before the mutex is taken, so a run with nothing to show never holds it.
        if (command == Command::ShowWaiting && LookAtWaitingMessages(folder).numbers.empty()) return 0;
        auto instance = platform::NamedMutex::tryCreate(LockFilePath(folder, InstanceMutexName));
        // Another process shows the window; it lists what waits at its next poll.
        if (!instance) return 0;
        // Checked after the mutex, so a run without a display still returns 0 while another
        // process holds it.
        if (!DisplayAvailable()) {
            std::fprintf(stderr, "plovix: %s\n", NoDisplayInEnvironment);
            return 1;
        }
        const StartupState state = displayInstanceState(folder, command, std::move(*instance));
        if (auto problem = StartDetachedWindow(state, nullptr)) {
            std::fprintf(stderr, "plovix: %s\n", problem->c_str());
            return 1;
        }
        return 0;
    } catch (const platform::InOutError& error) {
        std::fprintf(stderr, "plovix: %s\n", error.what());
        return 1;
    }
}
