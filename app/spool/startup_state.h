#pragma once
// What the hand-off in main leaves for the window, which main loads only after it: the window's
// FormCreate goes on from here. Qt-free, like everything on the delivering path.
#include "platform/core/busy_wait.h"
#include "platform/core/inout_error.h"
#include "platform/core/named_mutex.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Whether the window becomes the active window when it first shows: new mail never takes the
// keyboard; a window that the user asked for (a run without arguments, --show) does.
enum class FirstShow { WithoutActivating, Activated };

struct StartupState {
    // The program folder: the spool, the settings, the language file and the icons live there.
    std::string folder;
    // The command-line arguments after the program's own name.
    std::vector<std::string> args;
    // MessageCount after the hand-off: this run's message number, 0 for a run without arguments.
    std::int32_t messageCount = 0;
    // True when this run took the instance mutex and is the display instance.
    bool displayInstance = false;
    // Gives up the instance mutex (the last step of the display instance's shutdown); does
    // nothing when this run holds none.
    std::function<void()> closeInstanceMutex = [] {};
    // The instance mutex while this run holds it, for a window started across exec to hold on.
    std::shared_ptr<platform::NamedMutex> instanceMutex;
    // The error that ended the hand-off, when one did: FormCreate shows it and stops there.
    std::optional<platform::InOutError> handOffError;
    // The error of trying the instance mutex after the message was spooled: this run then shows
    // nothing, and its message waits for a display instance.
    std::optional<platform::InOutError> instanceError;
    // The message path when it named no file: its number stays without a message file.
    std::optional<std::string> missingMessage;
    // How long the window waits for a file that another process keeps open; tests shorten it.
    std::chrono::milliseconds busyWaitLimit = platform::BusyWaitLimit;
    FirstShow firstShow = FirstShow::WithoutActivating;
};
