// Runs of the real executable, each in a program folder of its own.
#include "app/spool/spool_files.h"
#include "platform/core/named_mutex.h"
#include "tests/app/spool/program_copy.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The fixture keeps only the folder for messages. Each test makes its own ProgramCopy and passes
// it to the helpers, so counter, locks and window report are never shared between tests.
class HandOffProcessTest : public ::testing::Test {
  protected:
    // Holds a named mutex of the program folder in another process, as a display instance or a
    // spool user would.
    std::unique_ptr<ChildProcess> holdInOtherProcess(const ProgramCopy& program, const char* mutexName) {
        // The mutex is held once "held" has been read, so a run started after this call finds it
        // taken. The caller must keep the returned process for as long as the mutex is to stay
        // held; closing its input gives the mutex up earlier.
        auto holder = std::make_unique<ChildProcess>(
            std::vector<std::string>{PVX_PROCESS_HELPER, "hold", program.file(mutexName)});
        EXPECT_EQ(holder->readLine(), "held");
        return holder;
    }
    bool isFree(const ProgramCopy& program, const char* mutexName) {
        // The probe takes the mutex itself for a moment when it is free and drops it at the end of
        // the statement, so it should not be used while runs still compete for that mutex.
        return platform::NamedMutex::tryCreate(program.file(mutexName)).has_value();
    }
    std::string spooled(const ProgramCopy& program, int n) {
        return ReadBytes(MessageFilePath(program.folder(), n));
    }
    std::string counter(const ProgramCopy& program) { return ReadBytes(CounterFilePath(program.folder())); }

    // What the reporting window program wrote, up to its "window" line; empty when it never ran.
    std::vector<std::string> windowReport(const ProgramCopy& program) {
        // The report is polled for up to 60 seconds (6000 times 10 ms). Lines are gathered afresh
        // in each round, since a report without its "window" line may be only half written and
        // must not be returned.
        for (int i = 0; i < 6000; ++i) {
            std::vector<std::string> lines;
            std::istringstream report(ReadBytesIfAny(program.file("window-report")));
            for (std::string line; std::getline(report, line);) {
                if (line == "window") return lines;
                lines.push_back(line);
            }
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "the window program did not run";
        return {};
    }
    bool windowRan(const ProgramCopy& program) {
        // This looks once and does not wait, so a "did not run" answer says something only after
        // the run has ended.
        return std::filesystem::exists(program.file("window-report"));
    }
    // Closes the reporting window and waits until it has given up its locks.
    void closeWindow(const ProgramCopy& program) {
        // The window program is told to close by the presence of this file, which is why it can be
        // empty.
        WriteBytes(program.file("close-window"), "");
        for (int i = 0; i < 6000; ++i) {
            if (ReadBytesIfAny(program.file("window-report")).ends_with("closed\n")) return;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "the window did not close";
    }
    // The process id in a lock file, as its holder wrote it.
    pid_t holderOf(const ProgramCopy& program, const char* lockName) {
        // A missing or empty lock file gives 0, which is no process id, so callers can tell it
        // from a real holder.
        return static_cast<pid_t>(std::atoi(ReadBytesIfAny(program.file(lockName)).c_str()));
    }
    // The live processes of the program folder's window program.
    static std::vector<pid_t> windowProcesses(const ProgramCopy& program) {
        // Every process in /proc is compared by its executable, not by its name. As each test has
        // its own copy of the window program, windows of other program folders do not count.
        std::vector<pid_t> found;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            // Only entries made wholly of digits are processes, and std::stoi below relies on
            // that.
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            // A process may end between the listing and this read, or its link may not be
            // readable. The error code makes such an entry be skipped, where the other overload
            // would throw.
            std::error_code error;
            const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
            if (!error && exe == program.file("plovix-window")) found.push_back(std::stoi(name));
        }
        return found;
    }
    static std::string ReadBytesIfAny(const std::string& path) {
        // The pollers call this before the window program has written anything, so a file that is
        // not there yet counts as empty.
        return std::filesystem::exists(path) ? ReadBytes(path) : std::string();
    }

    TempFolder messages;
};

// A delivering run while another process is the display instance.
TEST_F(HandOffProcessTest, ARunWithPathAnd3OnAnEmptySpoolStartsNumberingAt1) {
    ProgramCopy program(WindowProgram::Reporting);
    auto display = holdInOtherProcess(program, "KestrovaPlovix");
    WriteBytes(messages.file("m.eml"), "From: a\r\n\r\nbody\r\n");
    // A display is offered here, so the missing window is due to the instance mutex being held
    // elsewhere and not to the lack of a screen.
    ChildProcess run = program.start({messages.file("m.eml"), "3"}, Display::Offscreen);
    EXPECT_EQ(run.wait(), 0);
    EXPECT_FALSE(windowRan(program));
    EXPECT_EQ(counter(program), "1\r\n");
    EXPECT_EQ(spooled(program, 1), "3\r\nFrom: a\r\n\r\nbody\r\n");
    EXPECT_TRUE(isFree(program, "KestrovaPlovixWrite"));
}

TEST_F(HandOffProcessTest, AMissingMessagePathRaisesTheCounterWritesNoFileAndSaysSo) {
    ProgramCopy program(WindowProgram::Reporting);
    auto display = holdInOtherProcess(program, "KestrovaPlovix");
    // The counter holds the last number drawn: with 2 in it the run draws 3. That number is used
    // up although no file is written for it, so the next message would get 4.
    WriteBytes(CounterFilePath(program.folder()), "2\r\n");
    ChildProcess run = program.start({messages.file("gone.eml"), "1"}, Display::None);
    EXPECT_EQ(run.wait(), 1);
    EXPECT_EQ(run.errorOutput(), "plovix: " + messages.file("gone.eml") +
                                     ": no such message file; number 3 stays without a message\n");
    EXPECT_EQ(counter(program), "3\r\n");
    EXPECT_FALSE(std::filesystem::exists(MessageFilePath(program.folder(), 3)));
}

TEST_F(HandOffProcessTest, AMissingMessageStillMakesTheRunTheDisplayInstance) {
    ProgramCopy program(WindowProgram::Reporting);
    ChildProcess run = program.start({messages.file("gone.eml")}, Display::Offscreen);
    EXPECT_EQ(run.wait(), 1) << "the status tells that no message is in the spool";
    EXPECT_NE(run.errorOutput().find("no such message file"), std::string::npos);
    // The missing message has still drawn number 1, hence messageCount 1. The failure shows in the
    // status and on standard error only: the window gets "error none" and runs as a normal display
    // instance.
    EXPECT_EQ(windowReport(program),
              (std::vector<std::string>{"displayInstance 1", "messageCount 1", "args 1", "error none",
                                        "errorLock 0", "ownSession 1", "activated 0"}));
    closeWindow(program);
}

TEST_F(HandOffProcessTest, ARelativeMessagePathIsTakenFromTheWorkingFolder) {
    ProgramCopy program(WindowProgram::Reporting);
    auto display = holdInOtherProcess(program, "KestrovaPlovix");
    WriteBytes(messages.file("m.eml"), "relative\r\n");
    // The third argument is the working folder of the run. It differs from the program folder, so
    // a path resolved against the latter would find no message.
    ChildProcess run = program.start({"m.eml"}, Display::None, messages.path());
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(spooled(program, 1), "-1\r\nrelative\r\n");
}

// The same shape as a table of input and expected file, but for messages given by path, where a
// lone LF does not end a line.
struct SpooledCase {
    const char* catches;
    std::string message;
    std::string spooled;
};

TEST_F(HandOffProcessTest, MessagesAreSpooledByTheTextFileRules) {
    // In the first case the whole message is one line with LFs inside it, so just one CR LF is
    // added, at its end. The literal with Ctrl-Z is split because "c" and "d" are hexadecimal
    // digits and would otherwise be read as part of the \x escape.
    const SpooledCase cases[] = {
        {"LF-only line ends give two spool lines", "From: a\nTo: b\n\nbody\n",
         "-1\r\nFrom: a\nTo: b\n\nbody\n\r\n"},
        {"Ctrl-Z in line 3 ends the copy",
         "l1\r\nl2\r\nab\x1a"
         "cd\r\nl4\r\n",
         "-1\r\nl1\r\nl2\r\nab\r\n"},
        {"an empty message gives only the icon line", "", "-1\r\n"},
    };
    ProgramCopy program(WindowProgram::Reporting);
    auto display = holdInOtherProcess(program, "KestrovaPlovix");
    // All cases share one program folder, so the numbers run on and case n is read from message
    // file n, while m.eml is overwritten each time.
    int n = 0;
    for (const auto& c : cases) {
        WriteBytes(messages.file("m.eml"), c.message);
        ChildProcess run = program.start({messages.file("m.eml")}, Display::None);
        EXPECT_EQ(run.wait(), 0) << c.catches;
        EXPECT_EQ(spooled(program, ++n), c.spooled) << c.catches;
    }
}

TEST_F(HandOffProcessTest, AHandOffErrorWithoutDisplayGoesToStandardErrorWithStatus1) {
    ProgramCopy program(WindowProgram::Reporting);
    // A counter that is not a number makes the hand-off fail before any message is copied. The
    // error has to name the counter file, as that is what the user must look at.
    WriteBytes(CounterFilePath(program.folder()), "x\r\n");
    WriteBytes(messages.file("m.eml"), "body\r\n");
    ChildProcess run = program.start({messages.file("m.eml")}, Display::None);
    EXPECT_EQ(run.wait(), 1);
    const std::string error = run.errorOutput();
    EXPECT_NE(error.find(CounterFilePath(program.folder())), std::string::npos) << error;
    EXPECT_NE(error.find("Invalid numeric format"), std::string::npos) << error;
    EXPECT_FALSE(windowRan(program));
    EXPECT_TRUE(isFree(program, "KestrovaPlovixWrite")) << "the error left the spool locked";
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
}

TEST_F(HandOffProcessTest, AHandOffErrorWithADisplayGoesToADetachedErrorWindowAndStatus1) {
    ProgramCopy program(WindowProgram::Reporting);
    WriteBytes(CounterFilePath(program.folder()), "x\r\n");
    // No m.eml is written in this test. The counter is read first, so its error is the one
    // reported and the missing message never comes up.
    ChildProcess run = program.start({messages.file("m.eml")}, Display::Offscreen);
    EXPECT_EQ(run.wait(), 1) << "the run waited for its window";
    const std::string error =
        "I/O error 106: " + CounterFilePath(program.folder()) + ": Invalid numeric format";
    EXPECT_EQ(run.errorOutput(), "plovix: " + error + "\n");
    // The error window is not a display instance: it reports displayInstance 0 and holds the error
    // lock, so the instance mutex stays free for a later run that succeeds. Its error text is the
    // one on standard error without the "plovix: " in front.
    EXPECT_EQ(windowReport(program),
              (std::vector<std::string>{"displayInstance 0", "messageCount 0", "args 1", "error " + error,
                                        "errorLock 1", "ownSession 1", "activated 0"}));
    EXPECT_FALSE(isFree(program, "KestrovaPlovixError"));
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
    closeWindow(program);
}

TEST_F(HandOffProcessTest, TheDetachedDisplayInstanceHoldsTheInstanceMutexWhileItsWindowRuns) {
    ProgramCopy program(WindowProgram::Reporting);
    // The last number drawn is 6, so this message becomes 7, and the window must be told that
    // count.
    WriteBytes(CounterFilePath(program.folder()), "6\r\n");
    WriteBytes(messages.file("m.eml"), "body\r\n");
    ChildProcess run = program.start({messages.file("m.eml"), "2"}, Display::Offscreen);
    EXPECT_EQ(run.wait(), 0) << "the run waited for its window";
    EXPECT_EQ(run.errorOutput(), "");
    // The run has ended: the mutex is the window's from before that, without a gap.
    EXPECT_FALSE(isFree(program, "KestrovaPlovix"));
    EXPECT_EQ(windowReport(program),
              (std::vector<std::string>{"displayInstance 1", "messageCount 7", "args 2", "error none",
                                        "errorLock 0", "ownSession 1", "activated 0"}));
    // The lock file has to name the window process and not the run, which has already ended; a
    // process id left over from the run would point at nothing.
    const pid_t window = holderOf(program, "KestrovaPlovix");
    EXPECT_GT(window, 0);
    EXPECT_NE(window, run.pid());
    // Signal 0 sends nothing and only checks that the process exists.
    EXPECT_EQ(::kill(window, 0), 0) << "no live process holds the lock file's pid";
    EXPECT_TRUE(isFree(program, "KestrovaPlovixWrite")) << "the spool lock is held across the window";
    closeWindow(program);
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
}

TEST_F(HandOffProcessTest, ARunWithoutArgumentsStaysInTheForegroundAndTakesNoInstanceMutex) {
    ProgramCopy program(WindowProgram::Reporting);
    ChildProcess run = program.start({}, Display::Offscreen);
    // Compared with a delivering run, this window stays in the session of its caller (ownSession
    // 0) and is activated, since the user asked for it directly.
    EXPECT_EQ(windowReport(program),
              (std::vector<std::string>{"displayInstance 0", "messageCount 0", "args 0", "error none",
                                        "errorLock 0", "ownSession 0", "activated 1"}));
    // The report has been read by now, so the window is known to be up when the run is checked for
    // still waiting.
    EXPECT_TRUE(run.running()) << "the run did not wait for its window";
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
    EXPECT_FALSE(std::filesystem::exists(CounterFilePath(program.folder())));
    closeWindow(program);
    EXPECT_EQ(run.wait(), 0);
}

struct FlagCase {
    const char* catches;
    std::string flag;
    std::string outputStart;
};

TEST_F(HandOffProcessTest, HelpAndVersionPrintAndDrawNoNumber) {
    // Each flag is followed by "3" as if it were a message path with an icon number. If it were
    // taken for a path, the run would draw a number and leave a counter file behind.
    const FlagCase cases[] = {
        {"--version is no message path", "--version", "plovix 6.0\n"},
        {"--help is no message path", "--help", "usage: "},
    };
    ProgramCopy program(WindowProgram::Reporting);
    for (const auto& c : cases) {
        ChildProcess run = program.start({c.flag, "3"}, Display::Offscreen);
        std::string output;
        // The output is read to its end before wait(), so the run cannot block on a full pipe
        // while the test waits for it.
        while (auto line = run.readLine())
            output += *line + "\n";
        EXPECT_EQ(run.wait(), 0) << c.catches;
        EXPECT_TRUE(output.starts_with(c.outputStart)) << c.catches << ": " << output;
        EXPECT_FALSE(std::filesystem::exists(CounterFilePath(program.folder()))) << c.catches;
        EXPECT_FALSE(windowRan(program)) << c.catches;
        if (c.flag == "--help") {
            for (const char* part :
                 {" - [ICON-NUMBER]", "MESSAGE-FILE [ICON-NUMBER]", "Exit status", "msgno.txt"})
                EXPECT_NE(output.find(part), std::string::npos) << part;
        }
    }
}

// The help as a terminal shows it: the forms of the command one to a line, each part after an
// empty line, no line wider than a terminal, the last one ended too.
TEST_F(HandOffProcessTest, HelpGivesEachFormAndEachLineALineOfItsOwn) {
    ProgramCopy program(WindowProgram::Reporting);
    ChildProcess run = program.start({"--help"}, Display::None);
    const std::string help = run.readToEnd();
    ASSERT_EQ(run.wait(), 0) << run.errorOutput();
    ASSERT_TRUE(help.starts_with("usage: ")) << help;
    EXPECT_TRUE(help.ends_with("\n")) << "the last line has no line end";
    EXPECT_EQ(help.find('\r'), std::string::npos);

    std::vector<std::string> lines;
    std::istringstream text(help);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // "usage: " has 7 characters, so the command starts at index 7 and goes up to the next space.
    // From "usage: plovix -" the space is found at 13, which gives the 6 characters of "plovix".
    const std::string command = lines[0].substr(7, lines[0].find(' ', 7) - 7);
    size_t line = 0;
    // The forms end at the first empty line. Those after the first start with 7 spaces, the width
    // of "usage: ", so that the commands stand below each other.
    for (; line < lines.size() && !lines[line].empty(); ++line) {
        SCOPED_TRACE(lines[line]);
        EXPECT_TRUE(lines[line].starts_with(line == 0 ? "usage: " : std::string(7, ' ') + command));
        // A second occurrence of the command in one line means that two forms were printed without
        // a line end between them.
        size_t names = 0;
        for (size_t at = lines[line].find(command); at != std::string::npos;
             at = lines[line].find(command, at + 1))
            ++names;
        EXPECT_EQ(names, 1u) << "one form of the command per line";
    }
    EXPECT_LT(line, lines.size()) << "no empty line after the forms";
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // The program folder is as long as it is.
        std::string shown = lines[i];
        // The folder's path is cut out before measuring, because its length depends on where the
        // test runs and says nothing about the layout.
        if (const size_t folder = shown.find(program.folder()); folder != std::string::npos)
            shown.erase(folder, program.folder().size());
        EXPECT_LE(shown.size(), 90u) << "two lines run together";
        // A line that starts at the left edge and ends in a colon is taken as the heading of a
        // part. The test for i > 0 comes first, so that the line before is looked at only when
        // there is one.
        if (!shown.empty() && shown[0] != ' ' && shown.ends_with(':')) {
            EXPECT_TRUE(i > 0 && lines[i - 1].empty()) << "a part without an empty line before it";
        }
    }
}

TEST_F(HandOffProcessTest, ADisplayInstanceWithoutDisplayLeavesTheMessageInTheSpool) {
    ProgramCopy program(WindowProgram::Reporting);
    WriteBytes(messages.file("m.eml"), "body\r\n");
    ChildProcess run = program.start({messages.file("m.eml")}, Display::None);
    // The message has been delivered, and that alone decides the status; the missing display is
    // only mentioned on standard error.
    EXPECT_EQ(run.wait(), 0);
    EXPECT_NE(run.errorOutput().find("waits in the spool"), std::string::npos);
    EXPECT_FALSE(windowRan(program));
    EXPECT_EQ(spooled(program, 1), "-1\r\nbody\r\n");
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
}

TEST_F(HandOffProcessTest, ARunWithoutArgumentsAndWithoutDisplayFailsClearly) {
    ProgramCopy program(WindowProgram::Reporting);
    ChildProcess run = program.start({}, Display::None);
    EXPECT_EQ(run.wait(), 1);
    EXPECT_NE(run.errorOutput().find("no display"), std::string::npos);
}

TEST_F(HandOffProcessTest, AnUnreachableDisplayIsOneLineAndTheMessageWaitsInTheSpool) {
    // The real window program is used because the failure to open the display has to come from it
    // and reach the user through the run.
    ProgramCopy program(WindowProgram::Real);
    WriteBytes(messages.file("m.eml"), "From: a\r\n\r\nbody\r\n");
    ChildProcess run = program.start({messages.file("m.eml")}, Display::Unreachable);
    EXPECT_EQ(run.wait(), 0);
    const std::string error = run.errorOutput();
    // Exactly one line end shows that the run and the window program do not both report the same
    // failure.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find("cannot open the X display"), std::string::npos) << error;
    EXPECT_NE(error.find("message 1 waits in the spool"), std::string::npos) << error;
    EXPECT_EQ(spooled(program, 1), "-1\r\nFrom: a\r\n\r\nbody\r\n");
    EXPECT_TRUE(isFree(program, "KestrovaPlovix")) << "no display instance stays behind";

    // Message 1 still waits in the spool, but this run delivers nothing itself, so the same
    // display failure now gives status 1 where the delivering run gave 0.
    ChildProcess bare = program.start({}, Display::Unreachable);
    EXPECT_EQ(bare.wait(), 1) << "a run without arguments that shows nothing fails";
    const std::string bareError = bare.errorOutput();
    EXPECT_EQ(std::count(bareError.begin(), bareError.end(), '\n'), 1) << bareError;
    EXPECT_NE(bareError.find("cannot open the X display"), std::string::npos) << bareError;
}

TEST_F(HandOffProcessTest, TwentyFailingRunsAtOnceShowAtMostOneErrorWindow) {
    constexpr int Runs = 20;
    ProgramCopy program(WindowProgram::Real);
    WriteBytes(CounterFilePath(program.folder()), "abc\r\n");
    WriteBytes(messages.file("m.eml"), "body\r\n");
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int i = 0; i < Runs; ++i)
        runs.push_back(
            std::make_unique<ChildProcess>(program.start({messages.file("m.eml")}, Display::Offscreen)));
    for (auto& run : runs) {
        EXPECT_EQ(run->wait(), 1);
        const std::string error = run->errorOutput();
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_NE(error.find("Invalid numeric format"), std::string::npos) << error;
    }
    const std::vector<pid_t> windows = windowProcesses(program);
    // None at all is accepted too; what must not happen is a second window. If there is one, it
    // has to be the process named in the error lock.
    EXPECT_LE(windows.size(), 1u);
    if (!windows.empty()) {
        EXPECT_EQ(windows[0], holderOf(program, "KestrovaPlovixError"));
    }
    // The windows are detached and outlive their runs, so the test has to end them itself.
    for (pid_t window : windows)
        ::kill(window, SIGKILL);
    EXPECT_EQ(counter(program), "abc\r\n") << "no number drawn";
}

// Lines of a message that tell it apart and exercise every line end.
std::string numberedMessage(int i) {
    std::string text = "From: sender" + std::to_string(i) + "@example.org\r\nSubject: message " +
                       std::to_string(i) + "\r\n\r\n";
    // Even lines end in CR LF and odd ones in a lone CR, so both kinds of line end meet in every
    // message. With 200 lines, a mix of two messages in one file would show.
    for (int line = 0; line < 200; ++line)
        text +=
            "line " + std::to_string(line) + " of message " + std::to_string(i) + (line % 2 ? "\r" : "\r\n");
    return text;
}

// Builds the file that a message should give, independently of the program: the icon line, then
// each line with CR LF. With icon 3, "a\rb\r\n" becomes "3\r\na\r\nb\r\n"; the LF after the second
// CR is stepped over. Every line must end in CR or CR LF, as numberedMessage writes them, because
// the loop moves on from one CR to the next.
std::string spooledForm(int icon, const std::string& message) {
    std::string text = std::to_string(icon) + "\r\n";
    size_t start = 0;
    while (start < message.size()) {
        const size_t cr = message.find('\r', start);
        text += message.substr(start, cr - start) + "\r\n";
        start = cr + 1;
        if (start < message.size() && message[start] == '\n') ++start;
    }
    return text;
}

TEST_F(HandOffProcessTest, TenRunsAtOnceDeliverEveryMessageAndLeaveOneDisplayInstance) {
    constexpr int Runs = 10;
    ProgramCopy program(WindowProgram::Real);
    std::vector<std::string> expected;
    for (int i = 1; i <= Runs; ++i) {
        WriteBytes(messages.file("m" + std::to_string(i) + ".eml"), numberedMessage(i));
        // The icon number equals the message number, so a file that pairs one run's icon with
        // another run's text matches nothing expected.
        expected.push_back(spooledForm(i, numberedMessage(i)));
    }
    // The spool stays locked until every run has started, so that all of them contend for it.
    auto spoolUser = holdInOtherProcess(program, "KestrovaPlovixWrite");
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int i = 1; i <= Runs; ++i)
        runs.push_back(std::make_unique<ChildProcess>(program.start(
            {messages.file("m" + std::to_string(i) + ".eml"), std::to_string(i)}, Display::Offscreen)));
    // This gives the runs time to reach the lock. A counter file at this point would mean that one
    // of them went past it.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(std::filesystem::exists(CounterFilePath(program.folder())))
        << "delivered without the spool lock";
    // Closing the helper's input makes it let go of the spool lock, and the waiting runs go on one
    // after another.
    spoolUser->closeInput();

    for (auto& run : runs)
        EXPECT_EQ(run->wait(), 0) << run->errorOutput();
    EXPECT_FALSE(isFree(program, "KestrovaPlovix"));
    // Comparing whole lists checks two things at once: that there is a single window process, and
    // that it is the one named in the instance lock file.
    EXPECT_EQ(windowProcesses(program), std::vector<pid_t>{holderOf(program, "KestrovaPlovix")})
        << "exactly one display instance, the holder of the instance mutex";
    for (pid_t window : windowProcesses(program))
        ::kill(window, SIGKILL);

    EXPECT_EQ(counter(program), "10\r\n");
    std::vector<std::string> found;
    for (int n = 1; n <= Runs; ++n)
        found.push_back(spooled(program, n));
    // Which run gets the lock first is open, so message file n may hold any of the ten messages.
    // Both lists are sorted to compare the contents without their numbers.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << "every file holds one whole message, each message once";
}

TEST_F(HandOffProcessTest, TheExecutableLoadsNoGuiLibraryAndNoSharedCppRunTime) {
    ChildProcess ldd({"/usr/bin/ldd", PVX_PLOVIX});
    std::vector<std::string> libraries;
    while (auto line = ldd.readLine())
        libraries.push_back(*line);
    EXPECT_EQ(ldd.wait(), 0);
    // Finding libc shows that ldd really listed the libraries; with an empty list the loop below
    // would pass without checking anything.
    EXPECT_TRUE(std::any_of(libraries.begin(), libraries.end(),
                            [](const std::string& l) { return l.find("libc.so") != std::string::npos; }));
    // The names are matched as parts of a line, so "libQt" covers every library whose name starts
    // that way. ldd also lists what the libraries themselves need, so an indirect dependency is
    // found too.
    for (const std::string& library : libraries)
        for (const char* gui : {"libQt", "libX11", "libxcb", "libGL", "libEGL", "libwayland", "libfontconfig",
                                "libfreetype", "libglib", "libicu", "libstdc++", "libgcc_s"})
            EXPECT_EQ(library.find(gui), std::string::npos) << library;
}

} // namespace
