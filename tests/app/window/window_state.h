#pragma once
// The start-up state of a window run without arguments, in a program folder of the test's own.
#include "app/spool/startup_state.h"

#include <string>

inline StartupState RunWithoutArgumentsIn(const std::string& folder) {
    StartupState state;
    state.folder = folder;
    return state;
}
