// The real window program on a real X server of each test's own (Xvfb, with openbox where a test
// wants a window manager), with another program's window active: xev, which logs the keys it gets.
// The display instance is found by the pid in its lock file, never by following the run.
#include "app/spool/spool_files.h"
#include "platform/core/named_mutex.h"
#include "tests/app/spool/program_copy.h"
#include "tests/platform/file_size_limit.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A wait for another process, not a measurement: far above the usual, for a loaded machine.
constexpr auto Patience = 60s;

// Output lines of a short command run to its end.
std::string runCommand(const std::string& display, std::vector<std::string> argv) {
    ChildOptions options;
    options.setEnvironment = {{"DISPLAY", display}};
    ChildProcess command(argv, options);
    std::string output;
    while (auto line = command.readLine(Patience))
        output += *line + "\n";
    command.wait();
    return output;
}

template <class Condition> bool waitFor(Condition condition, std::chrono::milliseconds limit = Patience) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

class DisplayProcessTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        {
            // The X server's shared memory may grow beyond the test command's file-size limit.
            const BigFilesAllowed xServer;
            xvfb = std::make_unique<ChildProcess>(std::vector<std::string>{
                "/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        }
        const auto number = xvfb->readLine(Patience);
        ASSERT_TRUE(number) << "Xvfb did not start";
        display = ":" + *number;
        if (GetParam()) {
            const std::string ready = messages.file("openbox-ready");
            ChildOptions options;
            options.setEnvironment = {{"DISPLAY", display}};
            openbox = std::make_unique<ChildProcess>(
                std::vector<std::string>{"/usr/bin/openbox", "--sm-disable", "--startup", "touch " + ready},
                options);
            ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(ready); })) << "openbox did not start";
        }
        ChildOptions options;
        options.setEnvironment = {{"DISPLAY", display}};
        const auto startXev = [&] {
            xev = std::make_unique<ChildProcess>(
                std::vector<std::string>{"/usr/bin/xev", "-event", "keyboard"}, options);
        };
        startXev();
        // xev names no pid on its window: found by its title. On a loaded machine it may end
        // before its window shows; it is started again then.
        ASSERT_TRUE(waitFor([&] {
            if (!xev->running()) startXev();
            std::istringstream ids(x({"/usr/bin/xdotool", "search", "--name", "^Event Tester$"}));
            ids >> otherWindow;
            return !otherWindow.empty();
        })) << "xev shows no window";
        activate(otherWindow);
    }
    void TearDown() override {
        if (const pid_t window = holder(); window > 0 && ::kill(window, 0) == 0) ::kill(window, SIGKILL);
    }

    std::string x(std::vector<std::string> argv) { return runCommand(display, std::move(argv)); }
    // The first window of the process pid that has a name, or "".
    std::string windowOf(pid_t pid, const std::string& name = ".") {
        std::istringstream ids(
            x({"/usr/bin/xdotool", "search", "--all", "--pid", std::to_string(pid), "--name", name}));
        std::string id;
        ids >> id;
        return id;
    }
    void activate(const std::string& window) {
        if (GetParam())
            x({"/usr/bin/xdotool", "windowactivate", "--sync", window});
        else
            x({"/usr/bin/xdotool", "windowfocus", "--sync", window});
    }
    std::string activeWindow() {
        if (!GetParam()) {
            std::istringstream out(x({"/usr/bin/xdotool", "getwindowfocus"}));
            std::string id;
            out >> id;
            return id;
        }
        std::istringstream out(x({"/usr/bin/xdotool", "getactivewindow"}));
        std::string id;
        out >> id;
        return id;
    }
    pid_t holder() {
        const std::string path = program.file("KestrovaPlovix");
        return std::filesystem::exists(path) ? static_cast<pid_t>(std::atoi(ReadBytes(path).c_str())) : 0;
    }
    pid_t startDisplayInstance() {
        WriteBytes(messages.file("m1.eml"), "From: first@example.org\r\nSubject: one\r\n\r\nbody\r\n");
        ChildProcess run = program.startOn(display, {messages.file("m1.eml"), "1"});
        EXPECT_EQ(run.wait(), 0) << run.errorOutput();
        return holder();
    }

    TempFolder messages;
    ProgramCopy program{WindowProgram::Real};
    std::unique_ptr<ChildProcess> xvfb, openbox, xev;
    std::string display, otherWindow;
};

TEST_P(DisplayProcessTest, NewMailNeverTakesTheKeyboard) {
    const pid_t window = startDisplayInstance();
    ASSERT_GT(window, 0);
    std::string notifier;
    ASSERT_TRUE(waitFor([&] { return !(notifier = windowOf(window, "^Plovix! v6.0$")).empty(); }))
        << "the notifier window did not appear";
    WriteBytes(messages.file("m2.eml"), "From: second@example.org\r\n\r\nbody\r\n");
    ChildProcess second = program.startOn(display, {messages.file("m2.eml")});
    EXPECT_EQ(second.wait(), 0);
    std::this_thread::sleep_for(1200ms); // the polls that list it
    EXPECT_EQ(activeWindow(), otherWindow) << "the notifier took the keyboard";
    x({"/usr/bin/xdotool", "key", "a", "Escape"});
    std::string keys;
    EXPECT_TRUE(waitFor([&] {
        while (auto line = xev->readLine(100ms))
            keys += *line + "\n";
        return keys.find("Escape") != std::string::npos;
    })) << keys;
    EXPECT_NE(keys.find("(keysym 0x61, a)"), std::string::npos) << keys;
    EXPECT_EQ(::kill(window, 0), 0) << "the Escape closed the notifier";
    EXPECT_EQ(activeWindow(), otherWindow);
}

TEST_P(DisplayProcessTest, ALostDisplayEndsTheWindowAndLeavesTheSpool) {
    const pid_t window = startDisplayInstance();
    ASSERT_GT(window, 0);
    ASSERT_TRUE(waitFor([&] { return !windowOf(window, "^Plovix! v6.0$").empty(); }))
        << "the notifier window did not appear";
    xvfb->kill(SIGKILL);
    xvfb->wait();
    // The end comes within milliseconds. The end of the process gives up the instance mutex, which
    // the next display instance takes.
    EXPECT_TRUE(waitFor([&] {
        return platform::NamedMutex::tryCreate(program.file("KestrovaPlovix")).has_value();
    })) << "the window outlived its display";
    EXPECT_EQ(ReadBytes(CounterFilePath(program.folder())), "1\r\n") << "the spool was cleaned up";
    EXPECT_TRUE(std::filesystem::exists(MessageFilePath(program.folder(), 1)));
    EXPECT_TRUE(std::filesystem::exists(program.file("Plovix.cfg"))) << "the look was not written";
}

// The end of a session as a process hears of it: the look written as a close writes it, the
// spool left for the next display instance.
TEST_P(DisplayProcessTest, SigtermAndSighupWriteTheLookAndLeaveTheSpool) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(program.file("Plovix.cfg"));
        const pid_t window = startDisplayInstance();
        ASSERT_GT(window, 0);
        ASSERT_TRUE(waitFor([&] { return !windowOf(window, "^Plovix! v6.0$").empty(); }))
            << "the notifier window did not appear";
        ::kill(window, signal);
        EXPECT_TRUE(waitFor([&] {
            return platform::NamedMutex::tryCreate(program.file("KestrovaPlovix")).has_value();
        })) << "the window outlived the signal";
        EXPECT_NE(ReadBytes(program.file("Plovix.cfg")).find("Width="), std::string::npos)
            << "the look was not written";
        EXPECT_EQ(ReadBytes(CounterFilePath(program.folder())), "1\r\n") << "the spool was cleaned up";
        EXPECT_TRUE(std::filesystem::exists(MessageFilePath(program.folder(), 1)));
        std::filesystem::remove(CounterFilePath(program.folder()));
    }
}

TEST_P(DisplayProcessTest, APollErrorShowsOneDialogAboveTheWindowAndTheWindowGoesOn) {
    const pid_t window = startDisplayInstance();
    ASSERT_GT(window, 0);
    std::string notifier;
    ASSERT_TRUE(waitFor([&] { return !(notifier = windowOf(window, "^Plovix! v6.0$")).empty(); }))
        << "the notifier window did not appear";
    std::this_thread::sleep_for(700ms);
    // A message file whose icon line is no number: its poll fails, every later poll goes past it.
    WriteBytes(MessageFilePath(program.folder(), 2), "x\r\nFrom: y\r\n\r\n");
    WriteBytes(CounterFilePath(program.folder()), "2\r\n");
    // The visible windows of the display instance but its notifier window.
    auto dialogs = [&] {
        std::istringstream ids(x({"/usr/bin/xdotool", "search", "--all", "--onlyvisible", "--pid",
                                  std::to_string(window), "--name", "^Plovix!$"}));
        std::string found;
        for (std::string id; ids >> id;)
            if (id != notifier) found += id + "\n";
        return found;
    };
    std::string dialog;
    ASSERT_TRUE(waitFor([&] { return !(dialog = windowOf(window, "^Plovix!$")).empty(); })) << "no dialog";
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(dialogs(), dialog + "\n") << "one dialog";
    EXPECT_EQ(activeWindow(), otherWindow) << "the dialog took the keyboard";
    // Stacking order, bottom to top: the dialog's frame lies above the notifier's.
    const std::string stack = GetParam() ? x({"/usr/bin/xprop", "-root", "_NET_CLIENT_LIST_STACKING"})
                                         : x({"/usr/bin/xwininfo", "-root", "-children"});
    std::ostringstream dialogHex, notifierHex;
    dialogHex << "0x" << std::hex << std::stoul(dialog);
    notifierHex << "0x" << std::hex << std::stoul(notifier);
    const auto dialogAt = stack.find(dialogHex.str()), notifierAt = stack.find(notifierHex.str());
    ASSERT_NE(dialogAt, std::string::npos) << stack;
    ASSERT_NE(notifierAt, std::string::npos) << stack;
    // _NET_CLIENT_LIST_STACKING lists bottom to top, xwininfo's children top to bottom.
    EXPECT_EQ(GetParam() ? dialogAt > notifierAt : dialogAt < notifierAt, true) << stack;

    WriteBytes(messages.file("m3.eml"), "From: third@example.org\r\n\r\nbody\r\n");
    ChildProcess third = program.startOn(display, {messages.file("m3.eml")});
    EXPECT_EQ(third.wait(), 0) << "handed over while the dialog is open";

    x({"/usr/bin/xdotool", "mousemove", "--window", dialog, "20", "20", "click", "1"});
    std::this_thread::sleep_for(300ms);
    x({"/usr/bin/xdotool", "key", "Return"});
    EXPECT_TRUE(waitFor([&] { return dialogs().empty(); })) << "Return did not close the dialog";
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(::kill(window, 0), 0) << "closing the dialog ended the display instance";
    EXPECT_FALSE(windowOf(window, "^Plovix! v6.0$").empty());
    EXPECT_EQ(dialogs(), "") << "the persisting error came back";
}

TEST_P(DisplayProcessTest, ARunWithoutArgumentsIsActivatedAsUsual) {
    ChildProcess run = program.startOn(display, {});
    std::string notifier;
    ASSERT_TRUE(waitFor([&] { return !(notifier = windowOf(run.pid(), "^Plovix! v6.0$")).empty(); }))
        << "the window did not appear";
    EXPECT_TRUE(waitFor([&] { return activeWindow() == notifier; }))
        << "the window the user asked for has no keyboard";
    x({"/usr/bin/xdotool", "key", "Escape"});
    ASSERT_TRUE(waitFor([&] { return !run.running(); })) << "Escape did not reach the window";
    EXPECT_EQ(run.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DisplayProcessTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "openbox" : "bareX"; });

} // namespace
