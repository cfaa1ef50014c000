// Runs of the real executable, each in a program folder of its own.
#include "app/spool/spool_files.h"
#include "platform/named_mutex.h"
#include "tests/app/spool/program_copy.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

class HandOffProcessTest : public ::testing::Test {
  protected:
    // Holds a named mutex of the program folder in another process, as a display instance or a
    // spool user would.
    std::unique_ptr<ChildProcess> holdInOtherProcess(const ProgramCopy& program, const char* mutexName) {
        auto holder = std::make_unique<ChildProcess>(
            std::vector<std::string>{PVX_PROCESS_HELPER, "hold", program.file(mutexName)});
        EXPECT_EQ(holder->readLine(), "held");
        return holder;
    }
    bool isFree(const ProgramCopy& program, const char* mutexName) {
        return platform::NamedMutex::tryCreate(program.file(mutexName)).has_value();
    }
    std::string spooled(const ProgramCopy& program, int n) {
        return ReadBytes(MessageFilePath(program.folder(), n));
    }
    std::string counter(const ProgramCopy& program) { return ReadBytes(CounterFilePath(program.folder())); }

    // Standard output of a reporting window module, up to its "window" line.
    std::vector<std::string> windowReport(ChildProcess& run) {
        std::vector<std::string> lines;
        while (auto line = run.readLine()) {
            if (*line == "window") return lines;
            lines.push_back(*line);
        }
        ADD_FAILURE() << "the window module did not run";
        return lines;
    }

    TempFolder messages;
};

// A delivering run while another process is the display instance.
TEST_F(HandOffProcessTest, ARunWithPathAnd3OnAnEmptySpoolStartsNumberingAt1) {
    ProgramCopy program(WindowModule::Reporting);
    auto display = holdInOtherProcess(program, "KestrovaPlovix");
    WriteBytes(messages.file("m.eml"), "From: a\r\n\r\nbody\r\n");
    ChildProcess run = program.start({messages.file("m.eml"), "3"}, Display::Offscreen);
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(run.readLine(), std::nullopt) << "the window module was loaded";
    EXPECT_EQ(counter(program), "1\r\n");
    EXPECT_EQ(spooled(program, 1), "3\r\nFrom: a\r\n\r\nbody\r\n");
    EXPECT_TRUE(isFree(program, "KestrovaPlovixWrite"));
}

TEST_F(HandOffProcessTest, AMissingMessagePathRaisesTheCounterWritesNoFileAndSaysSo) {
    ProgramCopy program(WindowModule::Reporting);
    auto display = holdInOtherProcess(program, "KestrovaPlovix");
    WriteBytes(CounterFilePath(program.folder()), "2\r\n");
    ChildProcess run = program.start({messages.file("gone.eml"), "1"}, Display::None);
    EXPECT_EQ(run.wait(), 1);
    EXPECT_EQ(run.errorOutput(), "plovix: " + messages.file("gone.eml") +
                                     ": no such message file; number 3 stays without a message\n");
    EXPECT_EQ(counter(program), "3\r\n");
    EXPECT_FALSE(std::filesystem::exists(MessageFilePath(program.folder(), 3)));
}

TEST_F(HandOffProcessTest, AMissingMessageStillMakesTheRunTheDisplayInstance) {
    ProgramCopy program(WindowModule::Reporting);
    ChildProcess run = program.start({messages.file("gone.eml")}, Display::Offscreen);
    EXPECT_EQ(windowReport(run),
              (std::vector<std::string>{"displayInstance 1", "messageCount 1", "args 1", "error none"}));
    run.closeInput();
    EXPECT_EQ(run.wait(), 1) << "the status tells that no message is in the spool";
    EXPECT_NE(run.errorOutput().find("no such message file"), std::string::npos);
}

TEST_F(HandOffProcessTest, ARelativeMessagePathIsTakenFromTheWorkingFolder) {
    ProgramCopy program(WindowModule::Reporting);
    auto display = holdInOtherProcess(program, "KestrovaPlovix");
    WriteBytes(messages.file("m.eml"), "relative\r\n");
    ChildProcess run = program.start({"m.eml"}, Display::None, messages.path());
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(spooled(program, 1), "-1\r\nrelative\r\n");
}

struct SpooledCase {
    const char* catches;
    std::string message;
    std::string spooled;
};

TEST_F(HandOffProcessTest, MessagesAreSpooledByTheTextFileRules) {
    const SpooledCase cases[] = {
        {"LF-only line ends give two spool lines", "From: a\nTo: b\n\nbody\n",
         "-1\r\nFrom: a\nTo: b\n\nbody\n\r\n"},
        {"Ctrl-Z in line 3 ends the copy",
         "l1\r\nl2\r\nab\x1a"
         "cd\r\nl4\r\n",
         "-1\r\nl1\r\nl2\r\nab\r\n"},
        {"an empty message gives only the icon line", "", "-1\r\n"},
    };
    ProgramCopy program(WindowModule::Reporting);
    auto display = holdInOtherProcess(program, "KestrovaPlovix");
    int n = 0;
    for (const auto& c : cases) {
        WriteBytes(messages.file("m.eml"), c.message);
        ChildProcess run = program.start({messages.file("m.eml")}, Display::None);
        EXPECT_EQ(run.wait(), 0) << c.catches;
        EXPECT_EQ(spooled(program, ++n), c.spooled) << c.catches;
    }
}

TEST_F(HandOffProcessTest, AHandOffErrorWithoutDisplayGoesToStandardErrorWithStatus1) {
    ProgramCopy program(WindowModule::Reporting);
    WriteBytes(CounterFilePath(program.folder()), "x\r\n");
    WriteBytes(messages.file("m.eml"), "body\r\n");
    ChildProcess run = program.start({messages.file("m.eml")}, Display::None);
    EXPECT_EQ(run.wait(), 1);
    const std::string error = run.errorOutput();
    EXPECT_NE(error.find(CounterFilePath(program.folder())), std::string::npos) << error;
    EXPECT_NE(error.find("Invalid numeric format"), std::string::npos) << error;
    EXPECT_EQ(run.readLine(), std::nullopt) << "the window module was loaded";
    EXPECT_TRUE(isFree(program, "KestrovaPlovixWrite")) << "the error left the spool locked";
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
}

TEST_F(HandOffProcessTest, AHandOffErrorWithADisplayGoesToTheWindow) {
    ProgramCopy program(WindowModule::Reporting);
    WriteBytes(CounterFilePath(program.folder()), "x\r\n");
    ChildProcess run = program.start({messages.file("m.eml")}, Display::Offscreen);
    const auto report = windowReport(run);
    EXPECT_EQ(report, (std::vector<std::string>{"displayInstance 0", "messageCount 0", "args 1",
                                                "error I/O error 106: " + CounterFilePath(program.folder()) +
                                                    ": Invalid numeric format"}));
    run.closeInput();
    EXPECT_EQ(run.wait(), 0);
}

TEST_F(HandOffProcessTest, TheDisplayInstanceHoldsTheInstanceMutexWhileItsWindowRuns) {
    ProgramCopy program(WindowModule::Reporting);
    WriteBytes(CounterFilePath(program.folder()), "6\r\n");
    WriteBytes(messages.file("m.eml"), "body\r\n");
    ChildProcess run = program.start({messages.file("m.eml"), "2"}, Display::Offscreen);
    EXPECT_EQ(windowReport(run),
              (std::vector<std::string>{"displayInstance 1", "messageCount 7", "args 2", "error none"}));
    EXPECT_FALSE(isFree(program, "KestrovaPlovix"));
    EXPECT_TRUE(isFree(program, "KestrovaPlovixWrite")) << "the spool lock is held across the window";
    run.closeInput();
    EXPECT_EQ(run.readLine(), "closed");
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
    EXPECT_EQ(run.wait(), 0);
}

TEST_F(HandOffProcessTest, ARunWithoutArgumentsHandsNothingOverAndTakesNoInstanceMutex) {
    ProgramCopy program(WindowModule::Reporting);
    ChildProcess run = program.start({}, Display::Offscreen);
    EXPECT_EQ(windowReport(run),
              (std::vector<std::string>{"displayInstance 0", "messageCount 0", "args 0", "error none"}));
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
    EXPECT_FALSE(std::filesystem::exists(CounterFilePath(program.folder())));
    run.closeInput();
    EXPECT_EQ(run.wait(), 0);
}

TEST_F(HandOffProcessTest, ADisplayInstanceWithoutDisplayLeavesTheMessageInTheSpool) {
    ProgramCopy program(WindowModule::Reporting);
    WriteBytes(messages.file("m.eml"), "body\r\n");
    ChildProcess run = program.start({messages.file("m.eml")}, Display::None);
    EXPECT_EQ(run.wait(), 0);
    EXPECT_NE(run.errorOutput().find("waits in the spool"), std::string::npos);
    EXPECT_EQ(run.readLine(), std::nullopt) << "the window module was loaded";
    EXPECT_EQ(spooled(program, 1), "-1\r\nbody\r\n");
    EXPECT_TRUE(isFree(program, "KestrovaPlovix"));
}

TEST_F(HandOffProcessTest, ARunWithoutArgumentsAndWithoutDisplayFailsClearly) {
    ProgramCopy program(WindowModule::Reporting);
    ChildProcess run = program.start({}, Display::None);
    EXPECT_EQ(run.wait(), 1);
    EXPECT_NE(run.errorOutput().find("no display"), std::string::npos);
}

// Lines of a message that tell it apart and exercise every line end.
std::string numberedMessage(int i) {
    std::string text = "From: sender" + std::to_string(i) + "@example.org\r\nSubject: message " +
                       std::to_string(i) + "\r\n\r\n";
    for (int line = 0; line < 200; ++line)
        text +=
            "line " + std::to_string(line) + " of message " + std::to_string(i) + (line % 2 ? "\r" : "\r\n");
    return text;
}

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
    ProgramCopy program(WindowModule::Real);
    std::vector<std::string> expected;
    for (int i = 1; i <= Runs; ++i) {
        WriteBytes(messages.file("m" + std::to_string(i) + ".eml"), numberedMessage(i));
        expected.push_back(spooledForm(i, numberedMessage(i)));
    }
    // The spool stays locked until every run has started, so that all of them contend for it.
    auto spoolUser = holdInOtherProcess(program, "KestrovaPlovixWrite");
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int i = 1; i <= Runs; ++i)
        runs.push_back(std::make_unique<ChildProcess>(program.start(
            {messages.file("m" + std::to_string(i) + ".eml"), std::to_string(i)}, Display::Offscreen)));
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(std::filesystem::exists(CounterFilePath(program.folder())))
        << "delivered without the spool lock";
    spoolUser->closeInput();

    const auto deadline = std::chrono::steady_clock::now() + 120s;
    auto stillRunning = [&] {
        return std::count_if(runs.begin(), runs.end(), [](auto& run) { return run->running(); });
    };
    while (stillRunning() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(stillRunning(), 1) << "exactly one display instance";
    for (auto& run : runs)
        if (!run->running()) {
            EXPECT_EQ(run->wait(), 0) << run->errorOutput();
        }
    EXPECT_FALSE(isFree(program, "KestrovaPlovix"));

    EXPECT_EQ(counter(program), "10\r\n");
    std::vector<std::string> found;
    for (int n = 1; n <= Runs; ++n)
        found.push_back(spooled(program, n));
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << "every file holds one whole message, each message once";
}

TEST_F(HandOffProcessTest, TheExecutableLoadsNoGuiLibrary) {
    ChildProcess ldd({"/usr/bin/ldd", PVX_PLOVIX});
    std::vector<std::string> libraries;
    while (auto line = ldd.readLine())
        libraries.push_back(*line);
    EXPECT_EQ(ldd.wait(), 0);
    EXPECT_TRUE(std::any_of(libraries.begin(), libraries.end(),
                            [](const std::string& l) { return l.find("libc.so") != std::string::npos; }));
    for (const std::string& library : libraries)
        for (const char* gui : {"libQt", "libX11", "libxcb", "libGL", "libEGL", "libwayland", "libfontconfig",
                                "libfreetype", "libglib", "libicu"})
            EXPECT_EQ(library.find(gui), std::string::npos) << library;
}

} // namespace
