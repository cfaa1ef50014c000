// Random use of the real window: a seeded, bounded driver that starts a display instance on an X
// server of its own, with or without a window manager, and sends random input to every pane
// (clicks, drags, the wheel, keys, the context menu, resizes) while other runs deliver odd
// messages. It fails on a sanitizer report, a crash, or a window that stops answering pings, and
// prints the seed and the last events so that a failure can be replayed.
//
//   random_use_test --seed N --seconds S [--window-manager]
// PLOVIX_RANDOM_USE_SEED and PLOVIX_RANDOM_USE_SECONDS override the arguments.
#include "tests/app/random_use/message_maker.h"
#include "tests/app/random_use/x_session.h"
#include "tests/app/spool/program_copy.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The driver knows the main window by this title alone, so it must equal the title the program
// sets.
const std::string WindowTitle = "Plovix! v6.0";
constexpr int PingPatience = 5000; // ms: longer than this without an answer is a hung window

struct Options {
    unsigned seed = 1;
    int seconds = 60;
    bool windowManager = false;
};

// Arguments that are unknown or lack their value are skipped. The environment is read last and so
// wins.
Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc)
            options.seed = static_cast<unsigned>(std::stoul(argv[++i]));
        else if (arg == "--seconds" && i + 1 < argc)
            options.seconds = std::stoi(argv[++i]);
        else if (arg == "--window-manager")
            options.windowManager = true;
    }
    // A variable that is set but empty counts as not set, so the argument or the default stays.
    if (const char* seed = std::getenv("PLOVIX_RANDOM_USE_SEED"); seed && *seed)
        options.seed = static_cast<unsigned>(std::stoul(seed));
    if (const char* seconds = std::getenv("PLOVIX_RANDOM_USE_SECONDS"); seconds && *seconds)
        options.seconds = std::stoi(seconds);
    return options;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The sanitizers of the program under test write here instead of to its closed standard error.
std::string sanitizerOptions(const std::string& name, const std::string& logPath) {
    // Options given from outside are kept and the log path is joined on with a colon:
    // "halt_on_error=1" becomes "halt_on_error=1:log_path=" and the path. The sanitizer adds the
    // process id to that path, so each process gets a file of its own.
    const char* given = std::getenv(name.c_str());
    std::string options = given ? given : "";
    if (!options.empty()) options += ":";
    return options + "log_path=" + logPath;
}

// Owns everything one run needs: the X session, a copy of the program, the message folder and the
// child processes. run starts the display instance, repeats act until the time is up, then closes
// the window and looks at the sanitizer logs. The methods share pid_, which names the display
// instance, and random_, from which every choice is drawn.
class Driver {
  public:
    Driver(const Options& options)
        : options_(options), random_(options.seed), x_(options.windowManager), program_(WindowProgram::Real) {
        // The folder must exist before the first child starts, since the sanitizers write their
        // logs into it.
        fs::create_directory(logFolder());
        environment_ = {{"DISPLAY", x_.name()},
                        {"QT_QPA_PLATFORM", "xcb"},
                        {"ASAN_OPTIONS", sanitizerOptions("ASAN_OPTIONS", logFolder() + "/asan")},
                        {"UBSAN_OPTIONS", sanitizerOptions("UBSAN_OPTIONS", logFolder() + "/ubsan")},
                        {"LSAN_OPTIONS", sanitizerOptions("LSAN_OPTIONS", logFolder() + "/lsan")}};
    }

    int run() {
        std::printf("random use: seed %u, %d s, %s window manager\n", options_.seed, options_.seconds,
                    options_.windowManager ? "with" : "without");
        if (!startDisplayInstance()) return fail("the display instance did not show its window");
        const auto end = Clock::now() + std::chrono::seconds(options_.seconds);
        int actions = 0;
        while (Clock::now() < end) {
            act();
            ++actions;
            reapDeliveries();
            // The check pings the window and reads the log folder, so it runs only after every
            // 25th action. A failure may therefore have been caused some actions before the last
            // event listed.
            if (actions % 25 == 0 && !healthy()) return fail(problem_);
        }
        // Covers the actions since the last check in the loop, up to 24 of them.
        if (!healthy()) return fail(problem_);
        if (!closeWindow()) return fail(problem_);
        waitForDeliveries();
        // Read only after the window and the deliveries have ended, because leaks are reported
        // when a process exits.
        if (!sanitizerReport().empty()) return fail("sanitizer report at the end");
        std::printf("random use: passed, %d actions, %d deliveries, %d dialogs closed\n", actions,
                    deliveries_, dialogs_);
        return 0;
    }

  private:
    std::string logFolder() const { return program_.file("sanitizer-logs"); }

    // Returns the exit status, so that callers can write "return fail(...)".
    int fail(const std::string& what) {
        std::fprintf(stderr,
                     "random use FAILED: %s\nseed %u (%s window manager); replay with "
                     "PLOVIX_RANDOM_USE_SEED=%u\nlast events:\n",
                     what.c_str(), options_.seed, options_.windowManager ? "with" : "without", options_.seed);
        for (const std::string& event : events_)
            std::fprintf(stderr, "  %s\n", event.c_str());
        if (const std::string report = sanitizerReport(); !report.empty())
            std::fprintf(stderr, "sanitizer logs:\n%s\n", report.c_str());
        // The test matters: pid_ is -1 until the instance is known, and kill with -1 would signal
        // every process the user may signal.
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        return 1;
    }

    void note(const std::string& event) {
        events_.push_back(event);
        // Keeps the last 40 events, which is what fail prints.
        if (events_.size() > 40) events_.pop_front();
    }

    // These helpers and MessageMaker share one generator, so an extra draw anywhere changes all
    // later choices and a seed noted before no longer replays the same way.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    // The environment is set for each child, so the display instance and the deliveries use the
    // same X server and log folder.
    ChildProcess startRun(const std::vector<std::string>& args) {
        std::vector<std::string> argv{program_.file("plovix")};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildOptions options;
        options.setEnvironment = environment_;
        return ChildProcess(argv, options);
    }

    // The display instance writes its process id into the instance lock file.
    pid_t displayInstancePid() const {
        std::ifstream lock(program_.file("KestrovaPlovix"));
        long pid = 0;
        // A lock file that is absent or still empty gives -1, which the caller takes as "not yet".
        return (lock >> pid) ? static_cast<pid_t>(pid) : -1;
    }

    bool startDisplayInstance() {
        const std::string first = maker_.write(messages_.path(), random_);
        starter_.emplace(startRun({first, "1"}));
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        // Polls every 50 ms for up to 30 s. Both the process id and the window are needed, since
        // the lock file can be readable before the window is shown.
        while (Clock::now() < deadline) {
            pid_ = displayInstancePid();
            if (pid_ > 0 && x_.windowTitled(pid_, WindowTitle)) return true;
            sleepMs(50);
        }
        return false;
    }

    std::optional<XSession::Frame> mainWindow() { return x_.windowTitled(pid_, WindowTitle); }

    bool processAlive() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/stat");
        std::string pid, name, state;
        // A zombie has ended too.
        return (status >> pid >> name >> state) && state != "Z";
    }

    // Goes from the plainest cause to the least certain one: an ended process, a sanitizer report,
    // a missing window, a window that gives no answer. The first one found is left in problem_ for
    // run to print.
    bool healthy() {
        if (!processAlive()) return problem("the display instance ended"), false;
        if (!sanitizerReport().empty()) return problem("sanitizer report"), false;
        const auto window = mainWindow();
        // A stacking change re-shows the window: give it a moment.
        for (int i = 0; i < 40 && !mainWindow(); ++i)
            sleepMs(50);
        // Prefers the window found at first; otherwise it looks once more after the wait, which
        // lasts at most 40 times 50 ms, 2 s.
        const auto shown = window ? window : mainWindow();
        if (!shown) return problem("the window is gone"), false;
        if (!x_.ping(shown->window, PingPatience)) return problem("the window does not answer a ping"), false;
        return true;
    }

    void problem(const std::string& what) { problem_ = what; }

    // Empty only when there is no log file at all: each file adds its name, so even an empty log
    // counts as a report.
    std::string sanitizerReport() const {
        std::string report;
        if (!fs::exists(logFolder())) return report;
        for (const auto& entry : fs::directory_iterator(logFolder())) {
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            report += entry.path().filename().string() + ":\n" + text.str();
        }
        return report;
    }

    // Dialogs and menus of the process get Escape, sent to their own window; the main window
    // never does, since it closes it.
    void dismissOthers() {
        // Each round lists the windows afresh, because one Escape may close several or uncover
        // another. Five rounds bound the time spent on a window that does not go away.
        for (int round = 0; round < 5; ++round) {
            const XSession::ProcessWindows windows = x_.windowsOf(pid_);
            const auto main = mainWindow();
            std::vector<XSession::Frame> others = windows.popups;
            for (const auto& w : windows.windows)
                if (!main || w.window != main->window) others.push_back(w);
            if (others.empty()) return;
            // More entries than popups means that a window other than a menu is open, and only
            // such rounds are counted.
            if (others.size() > windows.popups.size()) ++dialogs_;
            note("Escape to a dialog or menu");
            x_.sendKey(others.front().window, XK_Escape);
            sleepMs(80);
        }
    }

    void act() {
        dismissOthers();
        const auto window = mainWindow();
        // No failure here, since the window may be hidden for a moment; healthy decides whether it
        // is really gone.
        if (!window) {
            sleepMs(50);
            return;
        }
        // Out of 100 actions about 28 are clicks, 10 drags, 8 wheel turns, 28 keys, 10 context
        // menus, 6 resizes and 10 deliveries.
        const int pick = uniform(0, 99);
        if (pick < 28)
            clickSomewhere(*window);
        else if (pick < 38)
            drag(*window);
        else if (pick < 46)
            wheel(*window);
        else if (pick < 74)
            keys(*window);
        else if (pick < 84)
            contextMenu(*window);
        else if (pick < 90)
            resize(*window);
        else
            deliver();
        sleepMs(uniform(2, 25));
    }

    // Gives screen coordinates: a window at x 100 with width 800 yields 100 to 899. The maximum
    // with 0 keeps the range valid for a window of no size.
    std::pair<int, int> pointIn(const XSession::Frame& w) {
        return {w.x + uniform(0, std::max(0, w.width - 1)), w.y + uniform(0, std::max(0, w.height - 1))};
    }

    // Adds the held modifiers to the description, so callers note it only after this returns.
    void withModifiers(const std::function<void()>& action, std::string& description) {
        std::vector<unsigned long> held;
        if (chance(0.2)) held.push_back(XK_Shift_L), description += " +Shift";
        if (chance(0.15)) held.push_back(XK_Control_L), description += " +Ctrl";
        for (unsigned long k : held)
            x_.key(k, true);
        action();
        // Without the release the modifiers would stay down and alter all later input.
        for (unsigned long k : held)
            x_.key(k, false);
    }

    void clickSomewhere(const XSession::Frame& w) {
        const auto [x, y] = pointIn(w);
        // Plain copies, because lambdas cannot capture structured bindings before C++20.
        const int atX = x, atY = y;
        // Mostly the left button; the middle one pastes the selection.
        const unsigned button = chance(0.85) ? 1 : 2;
        const int count = uniform(1, 3);
        std::string description = "click " + std::to_string(button) + " x" + std::to_string(count) + " at " +
                                  std::to_string(x - w.x) + "," + std::to_string(y - w.y);
        withModifiers(
            [&] {
                x_.moveTo(atX, atY);
                x_.click(button, count);
            },
            description);
        note(description);
    }

    void drag(const XSession::Frame& w) {
        const auto [fromX, fromY] = pointIn(w);
        const int x = fromX, y = fromY;
        // Splitters and column dividers lie along lines: drag mostly up or down, or left or right.
        const bool vertical = chance(0.5);
        const int toX = vertical ? x : x + uniform(-300, 300);
        const int toY = vertical ? y + uniform(-300, 300) : y;
        std::string description = "drag " + std::to_string(x - w.x) + "," + std::to_string(y - w.y) + " to " +
                                  std::to_string(toX - w.x) + "," + std::to_string(toY - w.y);
        withModifiers(
            [&] {
                // The pointer must be at the start before the button goes down, or the drag would
                // begin wherever it was left.
                x_.moveTo(x, y);
                x_.button(1, true);
                for (int step = 1; step <= 6; ++step) {
                    // Multiplying before dividing keeps the steps even and makes the last one land
                    // exactly on the target: from 100 to 220 the points are 120, 140 and so on up
                    // to 220.
                    x_.moveTo(x + (toX - x) * step / 6, y + (toY - y) * step / 6);
                    sleepMs(5);
                }
                x_.button(1, false);
            },
            description);
        note(description);
    }

    void wheel(const XSession::Frame& w) {
        const auto [x, y] = pointIn(w);
        // X reports the wheel as buttons: 4 and 5 for up and down, 6 and 7 for left and right.
        const unsigned button = static_cast<unsigned>(uniform(4, 7));
        const int count = uniform(1, 6);
        note("wheel " + std::to_string(button) + " x" + std::to_string(count));
        x_.moveTo(x, y);
        x_.click(button, count);
    }

    void keys(const XSession::Frame& w) {
        // Keys go to the notifier after a click on it.
        const auto [x, y] = pointIn(w);
        x_.moveTo(x, y);
        x_.click(1, 1);
        static const unsigned long navigation[] = {XK_Up,     XK_Down,  XK_Left,  XK_Right,  XK_Home,
                                                   XK_End,    XK_Prior, XK_Next,  XK_Return, XK_BackSpace,
                                                   XK_Delete, XK_Tab,   XK_Insert};
        static const unsigned long withControl[] = {XK_a, XK_c, XK_v, XK_x, XK_z, XK_y, XK_Home, XK_End};
        // An index is drawn up to sizeof minus 2, the last character, because sizeof also counts
        // the closing zero.
        static const char typed[] = "> >> quoted > text a>b >\t";
        const int kind = uniform(0, 3);
        if (kind == 0) {
            const unsigned long k = navigation[uniform(0, std::size(navigation) - 1)];
            const bool shift = chance(0.4);
            note(std::string("key ") + XSession::keyName(k) + (shift ? " +Shift" : ""));
            if (shift) x_.key(XK_Shift_L, true);
            x_.tap(k);
            if (shift) x_.key(XK_Shift_L, false);
        } else if (kind == 1) {
            const unsigned long k = withControl[uniform(0, std::size(withControl) - 1)];
            note(std::string("Ctrl+") + XSession::keyName(k));
            x_.key(XK_Control_L, true);
            x_.tap(k);
            x_.key(XK_Control_L, false);
        } else if (kind == 2) {
            note("Shift+Insert");
            x_.key(XK_Shift_L, true);
            x_.tap(XK_Insert);
            x_.key(XK_Shift_L, false);
        } else {
            const int length = uniform(1, 30);
            std::string text;
            for (int i = 0; i < length; ++i)
                text += typed[uniform(0, sizeof typed - 2)];
            note("type \"" + text + "\"");
            // Letters need no mapping because their keysyms equal their character codes, "a" being
            // 0x61 in both. Tab has a keysym outside that range and must be named.
            for (const char c : text)
                x_.tap(c == ' '    ? XK_space
                       : c == '>'  ? XK_greater
                       : c == '\t' ? XK_Tab
                                   : static_cast<unsigned long>(c));
        }
    }

    void contextMenu(const XSession::Frame& w) {
        const auto [x, y] = pointIn(w);
        x_.moveTo(x, y);
        x_.click(3, 1);
        // Keys reach the menu only once it is there; otherwise they would reach the window.
        bool open = false;
        // Waits up to 20 times 25 ms, half a second, for the menu to appear.
        for (int i = 0; i < 20 && !open; ++i) {
            sleepMs(25);
            open = !x_.windowsOf(pid_).popups.empty();
        }
        if (!open) {
            note("right click, no menu");
            return;
        }
        // The choices are drawn before the first key so that a single event line can describe
        // them, even if the menu closes halfway.
        const int downs = uniform(0, 18);
        const bool submenu = chance(0.2);
        const bool choose = chance(0.7);
        note("menu: Down x" + std::to_string(downs) + (submenu ? ", Right" : "") +
             (choose ? ", Return" : ", Escape"));
        // The keys go to the menu's own window, so none can reach the main window once it closes.
        const auto toMenu = [&](unsigned long keysym) {
            // Looked up again for every key, since a key can open a submenu or close the menu;
            // false tells the caller that no menu is left.
            const auto popups = x_.windowsOf(pid_).popups;
            if (popups.empty()) return false;
            x_.sendKey(popups.back().window, keysym);
            sleepMs(8);
            return true;
        };
        for (int i = 0; i < downs; ++i)
            if (!toMenu(XK_Down)) return;
        if (submenu) {
            toMenu(XK_Right);
            sleepMs(40);
            // The count is drawn once, in the loop's first part, and then counted down.
            for (int i = uniform(0, 3); i > 0; --i)
                toMenu(XK_Down);
        }
        sleepMs(20);
        toMenu(choose ? XK_Return : XK_Escape);
        sleepMs(150);
    }

    void resize(const XSession::Frame& w) {
        // From tiny to larger than the screen, mostly of a usable size.
        const int width = chance(0.2)   ? uniform(1, 120)
                          : chance(0.1) ? uniform(1100, 2600)
                                        : uniform(150, 900);
        // The second chance applies only when the first fails, so 20% are tiny, 10% of the other
        // 80%, that is 8%, oversized, and 72% usual. Width and height are drawn apart, so very
        // narrow, tall windows occur too.
        const int height = chance(0.2)   ? uniform(1, 120)
                           : chance(0.1) ? uniform(800, 2000)
                                         : uniform(120, 700);
        const int x = uniform(0, 300), y = uniform(0, 200);
        note("resize to " + std::to_string(width) + "x" + std::to_string(height) + " at " +
             std::to_string(x) + "," + std::to_string(y));
        x_.moveResize(w.window, x, y, width, height);
        sleepMs(60);
    }

    void deliver() {
        // At most four deliveries run at once. Past that the action does nothing and leaves no
        // event.
        if (deliveriesRunning_.size() >= 4) return;
        std::string path;
        // About one delivery in ten names a file that does not exist; the counter keeps those
        // names apart.
        if (chance(0.1))
            path = messages_.file("does-not-exist-" + std::to_string(deliveries_));
        else
            path = maker_.write(messages_.path(), random_);
        const std::string icon = std::to_string(uniform(-2, 5));
        note("deliver " + fs::path(path).filename().string() + " icon " + icon);
        deliveriesRunning_.push_back(startRun({path, icon}));
        ++deliveries_;
    }

    // Called after every action, so that ended runs free their places under the limit in deliver.
    void reapDeliveries() {
        deliveriesRunning_.remove_if([](ChildProcess& run) { return !run.running(); });
    }

    void waitForDeliveries() {
        for (ChildProcess& run : deliveriesRunning_)
            run.wait();
        deliveriesRunning_.clear();
    }

    bool closeWindow() {
        dismissOthers();
        const auto window = mainWindow();
        if (!window) return problem("the window is gone before closing"), false;
        // The Escape below names no window but goes where the focus is, so the focus is set first;
        // without a window manager nothing else may have set it.
        x_.focus(window->window);
        sleepMs(50);
        note("Escape to the window");
        x_.tap(XK_Escape);
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            // Success means that the process has ended, not merely that its window has gone.
            if (!processAlive()) return true;
            // A dialog of the close (an I/O error) needs an answer too.
            dismissOthers();
            sleepMs(50);
        }
        return problem("the window did not close on Escape"), false;
    }

    // The order of the members matters. They are built from the top, so x_ and program_ exist when
    // the constructor fills environment_, and destroyed from the bottom, so the child processes go
    // before the folders and the X session they use.
    Options options_;
    std::mt19937 random_;
    XSession x_;
    ProgramCopy program_;
    TempFolder messages_;
    MessageMaker maker_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::optional<ChildProcess> starter_;
    // A list, because remove_if can then drop ended runs without moving the others.
    std::list<ChildProcess> deliveriesRunning_;
    pid_t pid_ = -1;
    int deliveries_ = 0;
    int dialogs_ = 0;
    std::deque<std::string> events_;
    // Set by healthy and closeWindow before they return false, and read by run straight after.
    std::string problem_;
};

} // namespace

int main(int argc, char** argv) {
    // Line buffering lets each line out at once even when the output goes to a pipe, so the seed
    // is visible if the driver itself is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Options options = parse(argc, argv);
    // The constructor is inside the try as well, so a setup that throws gives a message and status
    // 1, and whatever was already built is taken down.
    try {
        Driver driver(options);
        return driver.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "random use: %s\n", error.what());
        return 1;
    }
}
