#pragma once
// The one symbol of the window module (libplovix-gui.so), which main loads with dlopen after the
// hand-off, so that a delivering run never loads the GUI libraries.
#include "app/spool/startup_state.h"

#define PLOVIX_GUI_ENTRY_SYMBOL "plovixRunWindow"
#define PLOVIX_GUI_MODULE_NAME "libplovix-gui.so"

// Creates the application and Form1, runs the message loop until the window closes and returns
// the exit status. argc/argv are the process's own, for the application object.
extern "C" int plovixRunWindow(int argc, char** argv, const StartupState& state);
using PlovixRunWindowFn = int (*)(int, char**, const StartupState&);
