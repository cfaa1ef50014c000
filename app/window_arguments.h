#pragma once
// The command line of the window program "plovix-window", which plovix starts across exec: the
// state that the hand-off left, and the descriptors that the window takes over. Qt-free.
#include "app/spool/startup_state.h"

#include <optional>
#include <string>
#include <vector>

#define PLOVIX_WINDOW_PROGRAM "plovix-window"
// The window program's other use: it prints whether the display of its environment can be
// reached, one line, for "plovix --status", and opens no window.
#define PLOVIX_PROBE_DISPLAY_OPTION "--probe-display"

struct WindowStart {
    // folder is left empty: the window program lives in the same folder and finds it itself.
    StartupState state;
    // Descriptors kept across exec; -1 where there is none.
    int instanceMutexFd = -1;
    int errorLockFd = -1;
    // Where the window tells its starter whether the display opened; -1 for a run in the
    // foreground, which tells standard error itself.
    int reportFd = -1;
};

std::vector<std::string> WindowArguments(const WindowStart& start);

// Never fails: a command line that plovix did not write gives nullopt.
std::optional<WindowStart> ParseWindowArguments(const std::vector<std::string>& args);
