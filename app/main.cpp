// The program entry. A run with a message hands it over before anything else and, when another
// process is the display instance, ends there without touching any GUI library. Only the display
// instance and a run without arguments load the window module.
#include "app/spool/hand_off.h"
#include "app/window_module.h"
#include "platform/program_folder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A number drawn for a path that named no file: the caller hears of it, and the status says that
// no message of its is in the spool.
int reportMissingMessage(const StartupState& state) {
    if (!state.missingMessage) return 0;
    std::fprintf(stderr, "plovix: %s: no such message file; number %d stays without a message\n",
                 state.missingMessage->c_str(), static_cast<int>(state.messageCount));
    return 1;
}

// A mail server's run has only standard error. A delivered message is not lost: it waits in the
// spool for the next display instance, so that run still succeeds.
int reportNoDisplay(const StartupState& state) {
    if (state.handOffError) {
        std::fprintf(stderr, "plovix: %s\n", state.handOffError->what());
        return 1;
    }
    if (state.displayInstance) {
        if (state.missingMessage) return 1;
        std::fprintf(stderr, "plovix: no display to show message %d on; it waits in the spool\n",
                     static_cast<int>(state.messageCount));
        return 0;
    }
    std::fprintf(stderr, "plovix: no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset)\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    StartupState state;
    int delivered = 0;
    state.folder = platform::ProgramFolder();
    if (argc > 1) {
        state = HandOff(std::vector<std::string>(argv + 1, argv + argc), state.folder);
        delivered = reportMissingMessage(state);
        if (!state.handOffError && !state.displayInstance) return delivered;
    }
    if (!DisplayAvailable()) return reportNoDisplay(state);
    // state keeps the instance mutex held while the window runs.
    const int status = RunWindowModule(argc, argv, state);
    return status != 0 ? status : delivered;
}
