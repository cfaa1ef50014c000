#pragma once
// Loading the window module (libplovix-gui.so from the program folder) only where a window is
// wanted, so that a delivering run never loads the GUI libraries.
#include "app/spool/startup_state.h"

// True when a window could be shown: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set.
bool DisplayAvailable();

// Loads the module and runs its window with the state; returns the window's exit status, or 1
// after telling standard error why the module could not be loaded.
int RunWindowModule(int argc, char** argv, const StartupState& state);
