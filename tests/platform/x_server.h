#pragma once
// An X server of a test's own: Xvfb on a display it picks itself, and openbox on it where a test
// wants a window manager. Both are ended by StopProgram.
#include <string>
#include <sys/types.h>
#include <vector>

// Starts the program found on PATH with the arguments; -1 when it cannot be started.
pid_t SpawnProgram(std::vector<std::string> args);

// Ends it with SIGTERM and waits for it; nothing for -1.
void StopProgram(pid_t pid);

// Starts Xvfb and returns its display (":N"), or the empty text when it did not start.
std::string StartXvfb(pid_t& pid);

// Starts openbox on DISPLAY and waits until it manages windows; -1 when it did not.
pid_t StartOpenbox();
