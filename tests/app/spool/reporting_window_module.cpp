// Stands in for libplovix-gui.so in the process tests: prints the state that the program entry
// handed it, then keeps the window "open" until standard input ends and gives up the instance
// mutex as the real window's shutdown does.
#include "app/gui_entry.h"

#include <cstdio>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int plovixRunWindow(int, char**,
                                                                      const StartupState& state) {
    std::printf("displayInstance %d\n", state.displayInstance ? 1 : 0);
    std::printf("messageCount %d\n", static_cast<int>(state.messageCount));
    std::printf("args %zu\n", state.args.size());
    std::printf("error %s\n", state.handOffError ? state.handOffError->what() : "none");
    std::printf("window\n");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    state.closeInstanceMutex();
    std::printf("closed\n");
    std::fflush(stdout);
    return 0;
}
