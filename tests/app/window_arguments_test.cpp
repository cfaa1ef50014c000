// The window program's command line: what plovix writes, the window reads back unchanged.
#include "app/window_arguments.h"

#include <gtest/gtest.h>

namespace {

struct RoundTripCase {
    const char* catches;
    WindowStart start;
};

// Leaves state.displayInstance unset: the test expects the reader to derive it from the mutex
// descriptor. The blank in the first path checks that an argument is not split.
WindowStart displayInstance() {
    WindowStart start;
    start.state.args = {"/mail/m 1.eml", "3"};
    start.state.messageCount = 7;
    start.instanceMutexFd = 4;
    start.reportFd = 5;
    return start;
}

WindowStart shownOnRequest() {
    WindowStart start = displayInstance();
    start.state.args = {"--show"};
    start.state.firstShow = FirstShow::Activated;
    return start;
}

// Both arguments could be taken for syntax: the refused command lines below show "--" as part of
// the format, so a "--" among the arguments must come back as an argument.
WindowStart errorWindow() {
    WindowStart start;
    start.state.args = {"--", "-"};
    start.state.handOffError.emplace(106, "/spool/msgno.txt", "Invalid numeric format");
    start.errorLockFd = 6;
    start.reportFd = 7;
    return start;
}

TEST(WindowArguments, WhatIsWrittenIsReadBack) {
    const RoundTripCase cases[] = {
        {"a display instance keeps its mutex, number and arguments", displayInstance()},
        {"an error window keeps the error, and arguments that look like options stay arguments",
         errorWindow()},
        {"a run without arguments has no descriptors", WindowStart{}},
        {"a window that the user asked for is activated", shownOnRequest()},
    };
    for (const auto& c : cases) {
        const auto read = ParseWindowArguments(WindowArguments(c.start));
        // Fatal, since the checks below dereference the result.
        ASSERT_TRUE(read) << c.catches;
        EXPECT_EQ(read->state.args, c.start.state.args) << c.catches;
        EXPECT_EQ(read->state.messageCount, c.start.state.messageCount) << c.catches;
        // The flag is compared with the descriptor, not with the written state: 4 must give true,
        // a negative one false.
        EXPECT_EQ(read->state.displayInstance, c.start.instanceMutexFd >= 0) << c.catches;
        EXPECT_EQ(read->instanceMutexFd, c.start.instanceMutexFd) << c.catches;
        EXPECT_EQ(read->errorLockFd, c.start.errorLockFd) << c.catches;
        EXPECT_EQ(read->reportFd, c.start.reportFd) << c.catches;
        EXPECT_EQ(read->state.firstShow, c.start.state.firstShow) << c.catches;
        // Fatal as well: the block below reads the error on both sides.
        ASSERT_EQ(read->state.handOffError.has_value(), c.start.state.handOffError.has_value()) << c.catches;
        if (read->state.handOffError) {
            EXPECT_STREQ(read->state.handOffError->what(), c.start.state.handOffError->what()) << c.catches;
        }
    }
}

TEST(WindowArguments, ACommandLineThatPlovixDidNotWriteIsRefused) {
    // In turn: nothing at all, a path with no "--" before it, a descriptor that is no number,
    // digits with a letter after them, a number past the range of a 32-bit int (2147483647), and
    // an option with no "--" after it.
    const std::vector<std::string> cases[] = {
        {},
        {"/mail/m.eml"},
        {"--report-fd=x", "--"},
        {"--report-fd=5x", "--"},
        {"--message-count=99999999999", "--"},
        {"--report-fd=5"},
    };
    for (const auto& args : cases)
        EXPECT_FALSE(ParseWindowArguments(args)) << (args.empty() ? "(none)" : args[0]);
}

} // namespace
