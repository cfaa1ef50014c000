/*
 * Runs small handlers through Guarded and checks both its result and what the user would be shown.
 * The fixture puts a recording function in place of the error dialog, so each reported text lands
 * in a list instead of on the screen. A handler that finishes gives true and no text; one that
 * throws gives false and one text.
 */
#include "platform/handler_guard.h"

#include "platform/inout_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class HandlerGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([this](const QString& text) { shown.push_back(text); });
    }
    // The recorder captures this fixture, so it must be taken out before the fixture is destroyed.
    void TearDown() override { platform::SetErrorDialog({}); }

    std::vector<QString> shown;
};

TEST_F(HandlerGuardTest, HandlerThatRunsThroughShowsNothing) {
    bool ran = false;
    EXPECT_TRUE(platform::Guarded([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shown.empty());
}

TEST_F(HandlerGuardTest, InOutErrorEndsHandlerAtThatStepAndShowsCodePathReason) {
    int steps = 0;
    const bool completed = platform::Guarded([&] {
        ++steps;
        throw platform::InOutError(106, "/spool/msgno.txt", "Invalid numeric format");
        ++steps;
    });
    EXPECT_FALSE(completed);
    // The second increment stands after the throw, so a count of 1 proves that the handler ended
    // there.
    EXPECT_EQ(steps, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains("106"));
    EXPECT_TRUE(shown[0].contains("/spool/msgno.txt"));
    EXPECT_TRUE(shown[0].contains("Invalid numeric format"));
}

TEST_F(HandlerGuardTest, OtherExceptionsAreShownWithTheirMessage) {
    EXPECT_FALSE(platform::Guarded([] { throw std::runtime_error("out of room"); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains("out of room"));
}

TEST_F(HandlerGuardTest, NestedGuardReportsOnceAndOuterHandlerGoesOn) {
    bool outerFinished = false;
    // The inner guard deals with the exception itself, so the outer one sees a handler that ran to
    // its end: true, and still just one text.
    EXPECT_TRUE(platform::Guarded([&] {
        platform::Guarded([] { throw platform::InOutError(2, "a", "No such file or directory"); });
        outerFinished = true;
    }));
    EXPECT_TRUE(outerFinished);
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
