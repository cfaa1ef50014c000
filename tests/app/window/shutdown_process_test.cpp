// Closing the real program's window under a window manager: what the spool and the program
// folder hold afterwards, a delivering run during the close, and a kill while the settings are
// written, and a custom color of the color picker, kept beside the program. xdotool finds the
// window and presses its keys, as a user would.
#include "app/settings/settings_lines.h"
#include "app/spool/spool_files.h"
#include "app/window/pvx_u1.h"
#include "platform/core/named_mutex.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/report_list.h"
#include "tests/app/spool/program_copy.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A wait for another process, not a measurement: far above the usual milliseconds, so that only a
// window that never comes, never closes or never takes the keyboard makes a test fail, however
// loaded the machine (the test's TIMEOUT stands behind it).
constexpr auto Patience = 90s;
// A click that the window manager has not acted on by then is repeated.
constexpr auto ClickAgainAfter = 3s;

std::string message(const std::string& subject) {
    return "From: a@example.org\r\nSubject: " + subject + "\r\nTo: b@example.org\r\n\r\nbody\r\n";
}

// The number of lines of a file whose every line ends in CR LF; 0 for anything else, a cut file
// included.
size_t linesOf(const std::string& bytes) {
    if (!bytes.ends_with("\r\n")) return 0;
    size_t lines = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        ++lines;
    return lines;
}

// Runs xdotool and gives its first line of output.
std::optional<std::string> xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{PVX_XDOTOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess run(argv);
    std::optional<std::string> line = run.readLine(Patience);
    run.wait();
    return line;
}

class ShutdownProcessTest : public ::testing::Test {
  protected:
    std::string file(const std::string& name) const { return program.file(name); }

    std::string messageFile(const std::string& subject) {
        const std::string path = program.file("in-" + subject + ".eml");
        WriteBytes(path, message(subject));
        return path;
    }
    void deliver(const std::string& subject) {
        ChildProcess run = program.start({messageFile(subject)}, Display::None);
        ASSERT_EQ(run.wait(), 0) << run.errorOutput();
    }

    // The id of the window once it is mapped.
    std::string awaitWindow() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::optional<std::string> id =
                    xdotool({"search", "--onlyvisible", "--name", "^Plovix! v6.0$"}))
                return *id;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "the window was not mapped within " << Patience.count() << " s";
        return {};
    }
    // The window manager has framed the window once it has told it the frame's extents: bounds
    // read before that are the bare window's.
    void awaitFrame(const std::string& window) {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (std::chrono::steady_clock::now() < deadline) {
            ChildProcess query({PVX_XPROP, "-id", window, "_NET_FRAME_EXTENTS"});
            const std::optional<std::string> line = query.readLine(Patience);
            query.wait();
            if (line && line->find('=') != std::string::npos) return;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "the window manager did not frame the window within " << Patience.count() << " s";
    }
    void pressEscape(const std::string& window) { press(window, "Escape"); }
    // New mail never takes the keyboard: as a user does, click the note pane of the framed window
    // first, and type once the window manager has made it the active one. Keys typed before that
    // would go to no window and the test would wait in vain for the close.
    void press(const std::string& window, const std::string& keys) {
        awaitFrame(window);
        const auto click = [&] {
            xdotool({"mousemove", "--window", window, "--sync", "20", "10", "click", "1"});
        };
        click();
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        auto clickAgain = std::chrono::steady_clock::now() + ClickAgainAfter;
        while (xdotool({"getactivewindow"}) != window) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                ADD_FAILURE() << "the window did not become the active one within " << Patience.count()
                              << " s of clicking it; " << keys << " not pressed";
                return;
            }
            if (now >= clickAgain) {
                click();
                clickAgain = now + ClickAgainAfter;
            }
            std::this_thread::sleep_for(20ms);
        }
        xdotool({"key", keys});
    }
    // A poll of the display instance has begun once it has cleared away an abandoned temporary file
    // planted now (polls clear them before they read the spool); a key pressed after that is
    // handled once that poll has listed what it found.
    void awaitPoll() {
        fs::create_directories(file("tmp"));
        const std::string mark = file("tmp/poll-mark.tmp1");
        WriteBytes(mark, "");
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (fs::exists(mark) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        if (fs::exists(mark))
            ADD_FAILURE() << "no poll cleared tmp/poll-mark.tmp1 within " << Patience.count() << " s";
    }
    // The error dialog, titled with the application's name, once it is shown.
    bool awaitDialog() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (xdotool({"search", "--onlyvisible", "--name", "^Plovix!$"})) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Dismisses the error dialog as a user does, with Escape on the dialog; true once it is gone.
    bool dismissDialog() {
        const std::optional<std::string> dialog = xdotool({"search", "--onlyvisible", "--name", "^Plovix!$"});
        if (!dialog) return false;
        xdotool({"windowactivate", "--sync", *dialog});
        xdotool({"key", "--window", *dialog, "Escape"});
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!xdotool({"search", "--onlyvisible", "--name", "^Plovix!$"})) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // True once the run has ended, which a closed window brings.
    bool ended(ChildProcess& run) {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (run.running()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    // The display instance has closed its window once its instance mutex is free.
    bool instanceEnded() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (platform::NamedMutex::tryCreate(file("KestrovaPlovix"))) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Every entry of the program folder with its size and change time.
    std::map<std::string, std::pair<std::intmax_t, std::int64_t>> snapshot() const {
        std::map<std::string, std::pair<std::intmax_t, std::int64_t>> entries;
        for (const auto& entry : fs::directory_iterator(program.folder())) {
            struct stat st {};
            ::lstat(entry.path().c_str(), &st);
            entries[entry.path().filename().string()] = {st.st_size, st.st_mtim.tv_sec * 1000000000LL +
                                                                         st.st_mtim.tv_nsec};
        }
        return entries;
    }

    ProgramCopy program{WindowProgram::Real};
};

TEST_F(ShutdownProcessTest, ClosingTheDisplayInstanceEmptiesTheSpoolUpToTheCounter) {
    // Escape, and the window manager's close (what its close box and window menu send).
    for (const char* keys : {"Escape", "alt+F4"}) {
        SCOPED_TRACE(keys);
        fs::remove(SettingsFilePath(program.folder()));
        ChildProcess display = program.start({messageFile("one")}, Display::X);
        const std::string window = awaitWindow();
        deliver("two");
        deliver("three");
        ASSERT_EQ(ReadCounter(program.folder()), 3);
        WriteBytes(MessageFilePath(program.folder(), 4), "-1\r\nstray\r\n");
        // The close deletes what the list showed: all three, once a poll has listed them.
        awaitPoll();
        press(window, keys);
        ASSERT_TRUE(instanceEnded()) << "the display instance did not end within " << Patience.count()
                                     << " s of " << keys;
        EXPECT_EQ(display.wait(), 0) << display.errorOutput();
        EXPECT_FALSE(fs::exists(CounterFilePath(program.folder())));
        for (const std::int32_t n : {1, 2, 3})
            EXPECT_FALSE(fs::exists(MessageFilePath(program.folder(), n))) << n;
        EXPECT_EQ(ReadBytes(MessageFilePath(program.folder(), 4)), "-1\r\nstray\r\n");
        EXPECT_EQ(linesOf(ReadBytes(SettingsFilePath(program.folder()))), 36u);
        fs::remove(MessageFilePath(program.folder(), 4));
    }
}

TEST_F(ShutdownProcessTest, ARunWithoutArgumentsAndNoSpoolTouchesNothingButThePlovixCfg) {
    const auto before = snapshot();
    ChildProcess run = program.start({}, Display::X);
    const std::string window = awaitWindow();
    awaitFrame(window);
    pressEscape(window);
    ASSERT_TRUE(ended(run)) << "the window did not close within " << Patience.count() << " s of Escape";
    EXPECT_EQ(run.wait(), 0) << run.errorOutput();
    auto after = snapshot();
    // Framed by a window manager, the unchanged window writes its creation values.
    EXPECT_EQ(ReadBytes(SettingsFilePath(program.folder())),
              ReadBytes(PVX_SETTINGS_FIXTURES "/creation.cfg"));
    // The lock files and the language file are the system's own bookkeeping, not the spool.
    for (const char* own :
         {"Plovix.cfg", "Plovix.lng", "KestrovaPlovixWrite", "KestrovaPlovix", "KestrovaPlovixError"})
        if (!before.count(own)) after.erase(own);
    EXPECT_EQ(after, before);
}

TEST_F(ShutdownProcessTest, ADeliveryDuringTheSettingsWriteEndsAtOnceAndWaitsForTheNextDisplayInstance) {
    WriteBytes(SettingsFilePath(program.folder()), "[Misc]\r\nLeft=5\r\n");
    ChildProcess display = program.start({messageFile("shown")}, Display::X);
    const std::string window = awaitWindow();
    awaitPoll();
    // Holding "Plovix.cfg" open keeps the closing window between the clean-up and the write.
    ChildProcess holder({PVX_PROCESS_HELPER, "open", SettingsFilePath(program.folder())});
    ASSERT_EQ(holder.readLine(), "open");
    pressEscape(window);
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (fs::exists(CounterFilePath(program.folder())) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    ASSERT_FALSE(fs::exists(CounterFilePath(program.folder())))
        << "the spool was not emptied within " << Patience.count() << " s of Escape";

    deliver("late");
    EXPECT_EQ(ReadCounter(program.folder()), 1) << "numbering starts again";
    EXPECT_EQ(ReadBytes(SettingsFilePath(program.folder())), "[Misc]\r\nLeft=5\r\n") << "still waiting";
    holder.closeInput();
    ASSERT_TRUE(instanceEnded()) << "the display instance did not end within " << Patience.count()
                                 << " s of the settings file's release";
    EXPECT_EQ(display.wait(), 0) << display.errorOutput();
    EXPECT_EQ(linesOf(ReadBytes(SettingsFilePath(program.folder()))), 36u);

    // The next display instance, in this process, lists it at its first poll.
    platform::SetErrorDialog([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    StartupState next;
    next.folder = program.folder();
    next.args = {"next.eml"};
    next.messageCount = 2;
    next.displayInstance = true;
    {
        TForm1 form(next);
        form.Timer1Timer(form.Timer1);
        ASSERT_EQ(form.ListView1->topLevelItemCount(), 1);
        EXPECT_EQ(form.ListView1->topLevelItem(0)->text(1), QStringLiteral("late"));
    }
    platform::SetErrorDialog({});
}

TEST_F(ShutdownProcessTest, AKillWhileTheSettingsAreWrittenLeavesTheFileWhole) {
    const std::string previous = "[Misc]\r\nLeft=7\r\n";
    // Kills spread over the time from the key press to the end of the close: each one finds the
    // file as it was or whole, never cut.
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        WriteBytes(SettingsFilePath(program.folder()), previous);
        ChildProcess run = program.start({}, Display::X);
        const std::string window = awaitWindow();
        xdotool({"windowactivate", "--sync", window});
        ChildProcess key({PVX_XDOTOOL, "key", "Escape"});
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        run.kill(SIGKILL);
        run.wait();
        key.wait();
        const std::string now = ReadBytes(SettingsFilePath(program.folder()));
        if (now == previous) continue;
        EXPECT_EQ(linesOf(now), 36u) << now;
    }
}

// Makes the file undeletable: chattr +i where the file system and the user allow it; otherwise a
// folder with something in it takes the file's place, which no unlink removes either. Gives the
// way that worked, so that undo can take it back.
enum class Undeletable { Immutable, Folder };

Undeletable makeUndeletable(const std::string& path) {
    ChildProcess chattr({"/usr/bin/chattr", "+i", path});
    if (chattr.wait() == 0) return Undeletable::Immutable;
    std::cout << "chattr +i failed here (" << chattr.errorOutput() << "); a folder stands in for " << path
              << std::endl;
    const std::string bytes = ReadBytes(path);
    fs::remove(path);
    fs::create_directories(path + "/inside");
    WriteBytes(path + "/inside/bytes", bytes);
    return Undeletable::Folder;
}

void undo(Undeletable way, const std::string& path) {
    if (way == Undeletable::Immutable) {
        ChildProcess chattr({"/usr/bin/chattr", "-i", path});
        EXPECT_EQ(chattr.wait(), 0) << chattr.errorOutput();
        return;
    }
    const std::string bytes = ReadBytes(path + "/inside/bytes");
    fs::remove_all(path);
    WriteBytes(path, bytes);
}

TEST_F(ShutdownProcessTest, AFailedDeleteKeepsTheDialogAndTheWindowAndTheNextEscapeClosesAndEmpties) {
    ChildProcess display = program.start({messageFile("one")}, Display::X);
    const std::string window = awaitWindow();
    deliver("two");
    deliver("three");
    awaitPoll();
    const std::string second = MessageFilePath(program.folder(), 2);
    const Undeletable way = makeUndeletable(second);
    pressEscape(window);
    EXPECT_TRUE(awaitDialog()) << "no error dialog";
    EXPECT_FALSE(platform::NamedMutex::tryCreate(file("KestrovaPlovix"))) << "one Escape closed the window";
    // The counter goes last: the spool still covers what the failed close did not delete.
    EXPECT_EQ(ReadCounter(program.folder()), 3);
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(fs::exists(MessageFilePath(program.folder(), 3)));

    undo(way, second);
    EXPECT_TRUE(dismissDialog());
    pressEscape(window);
    ASSERT_TRUE(instanceEnded());
    EXPECT_EQ(display.wait(), 0) << display.errorOutput();
    EXPECT_FALSE(fs::exists(CounterFilePath(program.folder())));
    for (const std::int32_t n : {1, 2, 3})
        EXPECT_FALSE(fs::exists(MessageFilePath(program.folder(), n))) << n;
}

TEST_F(ShutdownProcessTest, MessagesDeliveredDuringTheCloseAreListedByTheNextDisplayInstance) {
    ChildProcess display = program.start({messageFile("shown")}, Display::X);
    const std::string window = awaitWindow();
    awaitPoll();
    // The spool lock held elsewhere: the close and the deliveries all wait for it, and take it in
    // whatever order they come.
    ChildProcess holder({PVX_PROCESS_HELPER, "hold", file("KestrovaPlovixWrite")});
    ASSERT_EQ(holder.readLine(), "held");
    pressEscape(window);
    std::vector<ChildProcess> late;
    for (const char* subject : {"late1", "late2"})
        late.push_back(program.start({messageFile(subject)}, Display::None));
    holder.closeInput();
    EXPECT_EQ(holder.wait(), 0);
    for (ChildProcess& run : late)
        EXPECT_EQ(run.wait(), 0) << run.errorOutput();
    ASSERT_TRUE(instanceEnded());
    EXPECT_EQ(display.wait(), 0) << display.errorOutput();

    platform::SetErrorDialog([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    StartupState next;
    next.folder = program.folder();
    next.args = {"next.eml"};
    next.displayInstance = true;
    {
        TForm1 form(next);
        form.Timer1Timer(form.Timer1);
        std::vector<QString> subjects;
        for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i)
            subjects.push_back(form.ListView1->topLevelItem(i)->text(1));
        std::sort(subjects.begin(), subjects.end());
        EXPECT_EQ(subjects, (std::vector<QString>{"late1", "late2"}))
            << "the shown one is gone, none is lost";
    }
    platform::SetErrorDialog({});
}

TEST_F(ShutdownProcessTest,
       ARunWithoutArgumentsClosedBesideADisplayInstanceEmptiesItsListWhichThenListsEachLaterDelivery) {
    ChildProcess display = program.start({messageFile("one")}, Display::X);
    const std::string displayWindow = awaitWindow();
    deliver("two");
    deliver("three");
    awaitPoll();
    ChildProcess bare = program.start({}, Display::X);
    std::string bareWindow;
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (bareWindow.empty() && std::chrono::steady_clock::now() < deadline) {
        ChildProcess search({PVX_XDOTOOL, "search", "--name", "^Plovix! v6.0$"});
        while (std::optional<std::string> id = search.readLine(Patience))
            if (*id != displayWindow) bareWindow = *id;
        search.wait();
    }
    ASSERT_FALSE(bareWindow.empty()) << "the window without arguments did not appear";
    pressEscape(bareWindow);
    EXPECT_EQ(bare.wait(), 0) << bare.errorOutput();
    ASSERT_FALSE(fs::exists(CounterFilePath(program.folder())))
        << "the run without arguments empties the spool";

    // Listed by the display instance from 1: its close then deletes it as shown.
    deliver("four");
    awaitPoll();
    pressEscape(displayWindow);
    ASSERT_TRUE(instanceEnded());
    EXPECT_EQ(display.wait(), 0) << display.errorOutput();
    EXPECT_FALSE(fs::exists(MessageFilePath(program.folder(), 1))) << "the display instance never listed it";
    EXPECT_FALSE(fs::exists(CounterFilePath(program.folder())));
}

TEST_F(ShutdownProcessTest, ACustomColorOfTheColorPickerIsKeptBesideTheProgramAndNothingUnderHome) {
    TempFolder home;
    const char* x = std::getenv("DISPLAY");
    // Every place a user's settings or caches may go lies under the fresh home.
    ChildProcess run = program.startWith({}, {{"DISPLAY", x ? x : ""},
                                              {"QT_QPA_PLATFORM", "xcb"},
                                              {"HOME", home.path()},
                                              {"XDG_CONFIG_HOME", home.file(".config")},
                                              {"XDG_CACHE_HOME", home.file(".cache")},
                                              {"XDG_DATA_HOME", home.file(".local/share")},
                                              {"XDG_STATE_HOME", home.file(".local/state")}});
    const std::string window = awaitWindow();
    awaitFrame(window);
    // The window menu's "Set note background color...".
    xdotool({"mousemove", "--window", window, "--sync", "20", "10", "click", "3"});
    // The key is lost when the menu is not up yet: pressed again until the picker shows.
    std::optional<std::string> picker;
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!picker && std::chrono::steady_clock::now() < deadline) {
        xdotool({"key", "b"});
        for (int look = 0; look < 25 && !picker; ++look) {
            picker = xdotool({"search", "--onlyvisible", "--name", "^Select Color$"});
            if (!picker) std::this_thread::sleep_for(20ms);
        }
    }
    ASSERT_TRUE(picker) << "the color picker did not open";
    // A click on "Add to Custom Colors" (its place in the picker's layout), then Escape; its
    // key would click only after the picker is gone.
    xdotool({"windowactivate", "--sync", *picker});
    xdotool({"mousemove", "--window", *picker, "--sync", "122", "358", "click", "1", "key", "Escape"});
    const auto closedBy = std::chrono::steady_clock::now() + Patience;
    while (xdotool({"search", "--onlyvisible", "--name", "^Select Color$"}) &&
           std::chrono::steady_clock::now() < closedBy)
        std::this_thread::sleep_for(20ms);
    pressEscape(window);
    EXPECT_EQ(run.wait(), 0) << run.errorOutput();
    std::vector<std::string> underHome;
    for (const auto& entry : fs::recursive_directory_iterator(home.path()))
        underHome.push_back(entry.path().string());
    EXPECT_EQ(underHome, std::vector<std::string>{});
    EXPECT_NE(ReadBytes(file("QtProject.conf")).find("customColors"), std::string::npos)
        << "the custom color was not stored";
}

class DamagedCounterProcessTest : public ShutdownProcessTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedCounterProcessTest, FailsDeliveriesClearlyAndTheSecondEscapeClosesTheWindow) {
    const std::string counter = GetParam();
    ChildProcess display = program.start({messageFile("one")}, Display::X);
    const std::string window = awaitWindow();
    WriteBytes(CounterFilePath(program.folder()), counter + "\r\n");
    ChildProcess run = program.start({messageFile("refused")}, Display::None);
    EXPECT_EQ(run.wait(), 1);
    EXPECT_NE(run.errorOutput().find("msgno.txt"), std::string::npos) << run.errorOutput();
    EXPECT_FALSE(fs::exists(file("email-4.msg")));
    pressEscape(window);
    EXPECT_TRUE(awaitDialog());
    EXPECT_FALSE(platform::NamedMutex::tryCreate(file("KestrovaPlovix")))
        << "the first Escape shows the error";
    EXPECT_FALSE(fs::exists(SettingsFilePath(program.folder())));
    EXPECT_TRUE(dismissDialog());
    pressEscape(window);
    ASSERT_TRUE(instanceEnded()) << "the second Escape closes the window";
    EXPECT_EQ(display.wait(), 0) << display.errorOutput();
    EXPECT_EQ(ReadBytes(CounterFilePath(program.folder())), counter + "\r\n");
    EXPECT_TRUE(fs::exists(MessageFilePath(program.folder(), 1)));
    EXPECT_EQ(linesOf(ReadBytes(SettingsFilePath(program.folder()))), 36u);
}

INSTANTIATE_TEST_SUITE_P(, DamagedCounterProcessTest, ::testing::Values("abc", "99999999999", "-5"),
                         [](const auto& info) {
                             const std::string c = info.param;
                             return c == "abc"  ? std::string("Word")
                                    : c == "-5" ? std::string("Negative")
                                                : std::string("Beyond32Bits");
                         });

} // namespace
