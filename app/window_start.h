#pragma once
// Starting the window program "plovix-window" from the program folder, only where a window is
// wanted, so that a delivering run never loads a GUI library.
#include "app/spool/startup_state.h"
#include "platform/core/named_mutex.h"

#include <optional>
#include <string>

// True when a window could be shown: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set.
bool DisplayAvailable();

// What a run tells when DisplayAvailable() is false.
inline constexpr const char* NoDisplayInEnvironment =
    "no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset)";

// Starts the window detached with the state of a display instance or a failed hand-off, the
// instance mutex (if the state holds it) and errorLock (if given) going with it, and waits until
// it tells whether its display opened. Gives what went wrong, one line, or nullopt once the
// window runs.
std::optional<std::string> StartDetachedWindow(const StartupState& state, platform::NamedMutex* errorLock);

// A run without arguments: the window program takes this process's place in the foreground.
// Returns only when it cannot be started, after telling standard error; the status is then 1.
int RunWindowInForeground(const StartupState& state);
