#pragma once
// The window's display: which one the toolkit uses, whether it answers, and what happens when it
// goes away. Call before the application object exists (except the exit guard).
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Picks X where both X and Wayland are offered (staying on top is honoured there) unless
// QT_QPA_PLATFORM names a platform, then tries the X display once. Gives what went wrong, one
// line, or nullopt when the display answers or is not X.
std::optional<std::string> DisplayProblem();

// The toolkit ends the process with exit() when its X connection breaks. Then nothing of the
// program's own clean-up may run: the window's objects are still alive, and the spool stays as it
// is for the next display instance. While a guard exists (around the window's message loop), such
// an exit runs the guard's last work (which must not use the display) and then ends the process
// at once with status 1.
class EndAtOnceOnToolkitExit {
  public:
    explicit EndAtOnceOnToolkitExit(std::function<void()> lastWork);
    ~EndAtOnceOnToolkitExit();
    EndAtOnceOnToolkitExit(const EndAtOnceOnToolkitExit&) = delete;
    EndAtOnceOnToolkitExit& operator=(const EndAtOnceOnToolkitExit&) = delete;
};

} // namespace platform
