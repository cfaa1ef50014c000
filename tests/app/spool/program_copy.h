#pragma once
// A program folder of its own for one process test: the real executable, a window program and the
// installation's dist/ files, copied into a temporary folder.
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <string>
#include <vector>

enum class WindowProgram {
    // The real window, run on the offscreen platform.
    Real,
    // A stand-in that reports the state it was given (reporting_window.cpp).
    Reporting,
};

enum class Display {
    None,
    Offscreen,
    // DISPLAY names an X display that no server serves.
    Unreachable,
    // The X server of the test's environment (DISPLAY), where xdotool can reach the window.
    X,
};

enum class User {
    // Whoever runs the test.
    Self,
    // Someone whom file modes bind: the user nobody when the test runs as root, else the tester.
    Unprivileged,
};

class ProgramCopy {
  public:
    explicit ProgramCopy(WindowProgram window);

    const std::string& folder() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }

    // Starts the copied executable with the arguments.
    ChildProcess start(const std::vector<std::string>& args, Display display,
                       const std::string& workingFolder = {}, User user = User::Self) const;

    // Makes the program folder and all in it the unprivileged user's own, as a user's
    // installation is; call it before starting runs as that user.
    void giveToUnprivilegedUser() const;

    // Starts it without a display, with these variables added to its environment.
    ChildProcess startWith(const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& environment) const;

    // Starts it on the X display named display (":N").
    ChildProcess startOn(const std::string& display, const std::vector<std::string>& args) const;

  private:
    TempFolder folder_;
};
