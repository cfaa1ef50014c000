// The program entry. A run with a message hands it over before anything else and, when another
// process is the display instance, ends there without touching any GUI library. Only the display
// instance and a run without arguments load the window module.
#include "app/spool/hand_off.h"
#include "app/window_module.h"
#include "platform/program_folder.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    StartupState state;
    if (argc > 1) {
        state = HandOff(std::vector<std::string>(argv + 1, argv + argc), platform::ProgramFolder());
        if (!state.handOffError && !state.displayInstance) return 0;
        // With a display the window shows the error; a mail server's run has only standard error.
        if (state.handOffError && !DisplayAvailable()) {
            std::fprintf(stderr, "plovix: %s\n", state.handOffError->what());
            return 1;
        }
    }
    // state keeps the instance mutex held while the window runs.
    return RunWindowModule(argc, argv, state);
}
