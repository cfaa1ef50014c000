#pragma once
// The run of the window program: the application and Form1 with what the hand-off left.
#include "app/spool/startup_state.h"

#include <functional>

// Opens the display, tells the starter over reportFd ("ok", or what went wrong; -1: tell standard
// error instead), and runs the message loop until Form1 closes. Returns the exit status.
// giveUpLocks runs before a failure is told, so that the starter's next run finds the locks free.
// argc/argv are the process's own; the toolkit is given none of them.
int RunWindow(int argc, char** argv, const StartupState& state, int reportFd,
              std::function<void()> giveUpLocks);
