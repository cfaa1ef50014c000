// The command lines of the real executable that are no plain delivery: options, usage errors,
// message files whose names begin with "-", and the runs that show what waits without handing
// anything over. The window program is the reporting stand-in, so a window shows as its report.
#include "app/spool/spool_files.h"
#include "platform/core/named_mutex.h"
#include "tests/app/spool/program_copy.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A missing file reads as empty, so the polling loops may look before the window has written
// anything, and a counter file that was never made compares equal to "".
std::string readIfAny(const std::string& path) {
    return std::filesystem::exists(path) ? ReadBytes(path) : std::string();
}

// The reporting window's lines up to "window"; empty when it did not run within the bound.
std::vector<std::string> windowReport(const ProgramCopy& program) {
    // Looking 2000 times, 10 ms apart, gives a bound of about 20 s. The lines are collected anew
    // on each look and returned only once "window" is found, so a half-written report is not taken
    // for a whole one.
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::string> lines;
        std::istringstream report(readIfAny(program.file("window-report")));
        for (std::string line; std::getline(report, line);) {
            if (line == "window") return lines;
            lines.push_back(line);
        }
        std::this_thread::sleep_for(10ms);
    }
    return {};
}

// Looks once and does not wait, so a false answer means something only after the run has ended.
bool windowRan(const ProgramCopy& program) {
    return std::filesystem::exists(program.file("window-report"));
}

// Closes the reporting window and waits until it has given up its locks.
void closeWindow(const ProgramCopy& program) {
    WriteBytes(program.file("close-window"), "");
    for (int i = 0; i < 2000; ++i) {
        if (readIfAny(program.file("window-report")).ends_with("closed\n")) return;
        std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "the window did not close within 20 s";
}

struct RunResult {
    int status = -1;
    std::string output, error;
};

// The input is closed first, so that a run reading standard input to its end can go on. The output
// is read before wait, because a run blocked on a full pipe would not exit.
RunResult runToEnd(ChildProcess& run, const std::string& input = {}) {
    RunResult result;
    run.writeInput(input);
    run.closeInput();
    while (auto line = run.readLine(20s))
        result.output += *line + "\n";
    result.status = run.wait();
    result.error = run.errorOutput();
    return result;
}

struct CommandLineCase {
    const char* catches;
    std::vector<std::string> args;
    // Standard input of the run.
    std::string input;
    int status;
    // What standard error begins with; empty means nothing may come.
    std::string errorStart;
    // What standard output begins with.
    std::string outputStart;
    // The counter after the run, which starts at 3; "3\r\n" means no number was drawn.
    std::string counterAfter;
    bool window;
};

TEST(CommandLineProcess, EachCommandLineDoesWhatItSaysAndNothingElse) {
    const std::string usage = "usage: ";
    const CommandLineCase cases[] = {
        {"-h is --help", {"-h"}, "", 0, "", usage, "3\r\n", false},
        {"an unknown option is a usage error, not a message path",
         {"--bogus", "1"},
         "",
         2,
         "plovix: unknown option --bogus",
         "",
         "3\r\n",
         false},
        {"a one-letter unknown option too", {"-x"}, "", 2, "plovix: unknown option -x", "", "3\r\n", false},
        {"-- alone names no message",
         {"--"},
         "",
         2,
         "plovix: a message file must follow --",
         "",
         "3\r\n",
         false},
        {"a message file named -x is given as ./-x", {"./-x", "2"}, "", 0, "", "", "4\r\n", true},
        {"or after --", {"--", "-x"}, "", 0, "", "", "4\r\n", true},
        {"- alone is standard input", {"-"}, "From: in@example.org\n\nbody\n", 0, "", "", "4\r\n", true},
        {"--status only tells", {"--status"}, "", 0, "", "program folder: ", "3\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        // Each row gets new folders, so the counter, the report and the message files of one row
        // cannot reach the next.
        ProgramCopy program(WindowProgram::Reporting);
        TempFolder work;
        WriteBytes(work.file("-x"), "From: dash@example.org\r\n\r\nbody\r\n");
        WriteBytes(CounterFilePath(program.folder()), "3\r\n");
        // The run starts in the work folder, where the file named "-x" lies; both "./-x" and the
        // "-x" after "--" are found relative to it.
        ChildProcess run = program.start(c.args, Display::Offscreen, work.path());
        const RunResult result = runToEnd(run, c.input);
        EXPECT_EQ(result.status, c.status);
        if (c.errorStart.empty())
            EXPECT_EQ(result.error, "");
        else
            EXPECT_TRUE(result.error.starts_with(c.errorStart)) << result.error;
        // A usage error names its cause first and gives the usage text from a later line on, hence
        // the line feed in the search. Help, by contrast, puts the usage on standard output and
        // ends with 0.
        if (c.status == 2) {
            EXPECT_NE(result.error.find("\nusage: "), std::string::npos) << result.error;
        }
        // An empty outputStart matches any output, so rows without one do not check standard
        // output.
        EXPECT_TRUE(result.output.starts_with(c.outputStart)) << result.output;
        EXPECT_EQ(readIfAny(CounterFilePath(program.folder())), c.counterAfter);
        // The run ends only once its window has told that it runs.
        EXPECT_EQ(windowRan(program), c.window);
        if (c.window) {
            // From counter 3 a delivery draws 4, so the message must lie in file 4. The word
            // "body" stands in the file "-x" as well as in the standard input of the "-" row, so
            // one search serves both.
            EXPECT_NE(readIfAny(MessageFilePath(program.folder(), 4)).find("body"), std::string::npos);
            // The window goes on running after the run that started it has ended, so it must be
            // closed before the program copy goes out of scope.
            closeWindow(program);
        }
    }
}

TEST(CommandLineProcess, StatusTellsTheFolderTheWaitingMessagesAndTheDisplayInstance) {
    ProgramCopy program(WindowProgram::Reporting);
    TempFolder work;
    WriteBytes(work.file("m.eml"), "From: a\r\n\r\nbody\r\n");
    ChildProcess delivery = program.start({work.file("m.eml")}, Display::Offscreen);
    ASSERT_EQ(delivery.wait(), 0);
    ASSERT_FALSE(windowReport(program).empty());
    // Number 2 drawn without a file does not wait.
    WriteBytes(CounterFilePath(program.folder()), "2\r\n");
    // This file holds the process id of the instance's owner. It is read before the status run and
    // compared after it, which shows whether the look took over the instance.
    const std::string pid = ReadBytes(program.file("KestrovaPlovix"));

    ChildProcess status = program.start({"--status"}, Display::None);
    const RunResult shown = runToEnd(status);
    EXPECT_EQ(shown.status, 0);
    // Message 1 has its file and number 2 has none, which makes 1 waiting at counter 2. Only the
    // start is compared, so lines about the display may follow.
    EXPECT_TRUE(shown.output.starts_with("program folder: " + program.folder() +
                                         "\n"
                                         "messages waiting: 1 (counter 2)\n"
                                         "display instance: running, process " +
                                         pid + "\n"))
        << shown.output;
    EXPECT_EQ(ReadBytes(program.file("KestrovaPlovix")), pid) << "the look took the instance mutex";
    closeWindow(program);
}

TEST(CommandLineProcess, StatusTellsWhetherTheDisplayOfTheEnvironmentCanBeReached) {
    struct DisplayCase {
        const char* catches;
        Display display;
        std::string line;
    };
    const DisplayCase cases[] = {
        {"no display in the environment", Display::None, "display: no display ("},
        {"a display that no server serves names where the X cookie was looked for", Display::Unreachable,
         "display: cannot open the X display"},
        {"a platform other than X is not tried", Display::Offscreen,
         "display: the toolkit's platform \"offscreen\" (QT_QPA_PLATFORM), not tried\n"},
    };
    // The window program tells the display's line: the real one, on no window of its own.
    ProgramCopy program(WindowProgram::Real);
    // One program copy serves the three rows, since --status is not to change the spool; the check
    // after the loop confirms that no counter file came into being.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        ChildProcess run = program.start({"--status"}, c.display);
        const RunResult result = runToEnd(run);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.error, "");
        EXPECT_NE(result.output.find("\ndisplay instance: none"), std::string::npos) << result.output;
        // The line feed in front ties the text to the start of a line, so a match in the middle of
        // another line does not count.
        EXPECT_NE(result.output.find("\n" + c.line), std::string::npos) << result.output;
        if (c.display == Display::Unreachable) {
            EXPECT_NE(result.output.find("X cookie looked for in"), std::string::npos) << result.output;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(CounterFilePath(program.folder())));
}

struct ShowCase {
    const char* catches;
    std::string option;
    // Spool files before the run: the counter ("" for none) and the message numbers with a file.
    std::string counter;
    std::vector<int> files;
    bool window;
    bool activated;
};

TEST(CommandLineProcess, ShowAndShowWaitingBecomeTheDisplayInstanceWithoutDrawingANumber) {
    // A message waits when its file exists and its number is not above the counter: counter 3 with
    // file 2 opens the window, counter 1 with file 5 does not. --show opens it without asking for
    // either.
    const ShowCase cases[] = {
        {"--show opens the window on an empty spool, activated", "--show", "", {}, true, true},
        {"--show-waiting opens none on an empty spool", "--show-waiting", "", {}, false, false},
        {"nor for a counter whose numbers have no file", "--show-waiting", "2\r\n", {}, false, false},
        {"nor for files above the counter, left from a fault", "--show-waiting", "1\r\n", {5}, false, false},
        {"--show-waiting opens it for a waiting message, without the keyboard",
         "--show-waiting",
         "3\r\n",
         {2},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catches);
        ProgramCopy program(WindowProgram::Reporting);
        if (!c.counter.empty()) WriteBytes(CounterFilePath(program.folder()), c.counter);
        for (int n : c.files)
            WriteBytes(MessageFilePath(program.folder(), n), "-1\r\nFrom: a\r\n\r\nbody\r\n");
        ChildProcess run = program.start({c.option}, Display::Offscreen);
        const RunResult result = runToEnd(run);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(readIfAny(CounterFilePath(program.folder())), c.counter) << "a number was drawn";
        if (!c.window) {
            EXPECT_FALSE(windowRan(program));
            // The mutex can be taken only while nobody holds it. The result is a temporary, gone
            // at the end of the statement, so the test does not keep the mutex itself.
            EXPECT_TRUE(platform::NamedMutex::tryCreate(program.file("KestrovaPlovix")).has_value())
                << "a run that shows nothing holds the instance mutex";
            continue;
        }
        // The whole list is compared, so a line added to the report fails here too. messageCount
        // is 0 even with file 2 waiting, since this run hands over no message; the two rows that
        // get here differ only in the last line.
        EXPECT_EQ(windowReport(program),
                  (std::vector<std::string>{"displayInstance 1", "messageCount 0", "args 1", "error none",
                                            "errorLock 0", "ownSession 1",
                                            c.activated ? "activated 1" : "activated 0"}));
        closeWindow(program);
    }
}

TEST(CommandLineProcess, ShowAndShowWaitingLeaveARunningDisplayInstanceAlone) {
    ProgramCopy program(WindowProgram::Reporting);
    TempFolder work;
    WriteBytes(work.file("m.eml"), "From: a\r\n\r\nbody\r\n");
    ChildProcess delivery = program.start({work.file("m.eml")}, Display::Offscreen);
    ASSERT_EQ(delivery.wait(), 0);
    // Serves as the yardstick for both options: a second window would write a report of its own to
    // the same file, with other values than those of a delivery.
    const std::vector<std::string> report = windowReport(program);
    ASSERT_FALSE(report.empty());
    const std::string pid = ReadBytes(program.file("KestrovaPlovix"));
    for (const std::string option : {"--show", "--show-waiting"}) {
        SCOPED_TRACE(option);
        ChildProcess run = program.start({option}, Display::Offscreen);
        const RunResult result = runToEnd(run);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.error, "");
        // The one delivery drew number 1, so a number drawn by either option would show here as 2.
        EXPECT_EQ(ReadBytes(CounterFilePath(program.folder())), "1\r\n");
        EXPECT_EQ(ReadBytes(program.file("KestrovaPlovix")), pid);
        EXPECT_EQ(windowReport(program), report) << "a second window started";
    }
    closeWindow(program);
}

} // namespace
