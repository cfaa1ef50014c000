/*
 * Checks how errors thrown by handlers reach the user, in two parts. The first fixture replaces
 * the dialog with a recorder and looks at the texts that Guarded and RepeatingGuard report. The
 * second leaves the default dialog in place and examines the real message box: its owner, its
 * flags, and that a second one is refused while the first is open.
 */
#include "platform/widgets/handler_guard.h"

#include "platform/core/inout_error.h"

#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class HandlerGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([this](const QString& text) { shown.push_back(text); });
    }
    // Setting an empty function drops the recorder, which points into this fixture; the default
    // dialog tests below also count on no recorder being left.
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
        // Never reached: it would make steps 2 if the handler went on after the error.
        ++steps;
    });
    EXPECT_FALSE(completed);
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
    EXPECT_TRUE(platform::Guarded([&] {
        // The result is ignored here, and the outer handler carries on with its next statement
        // after the failed inner one.
        platform::Guarded([] { throw platform::InOutError(2, "a", "No such file or directory"); });
        outerFinished = true;
    }));
    EXPECT_TRUE(outerFinished);
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace

namespace {

// One row of the table below: a series of runs through a single guard and the texts that should
// have been shown by the end.
struct RepeatedRunsCase {
    const char* catches;
    // Each run: the error it throws, or "" for a run to the end.
    std::vector<const char*> runs;
    std::vector<QString> shown;
};

// The guard compares a run with the one just before it, not with everything shown so far: a, b, a
// gives three texts, while a, a, b, b gives two. A run without an error also ends the repetition,
// so a, success, a shows the text twice.
TEST_F(HandlerGuardTest, ARepeatingGuardShowsAPersistingErrorOnce) {
    const RepeatedRunsCase cases[] = {
        {"the same error in every run is shown once", {"a", "a", "a"}, {"a"}},
        {"a changed text is shown", {"a", "a", "b", "b"}, {"a", "b"}},
        {"after a run to the end the error is shown again", {"a", "", "a"}, {"a", "a"}},
        {"a text that comes back after another is shown again", {"a", "b", "a"}, {"a", "b", "a"}},
    };
    for (const auto& c : cases) {
        shown.clear();
        // A new guard for each row, since it carries the memory of the last error from run to run.
        platform::RepeatingGuard guard;
        for (const char* error : c.runs)
            guard.run([&] {
                // The empty string marks a run that throws nothing.
                if (*error) throw std::runtime_error(error);
            });
        EXPECT_EQ(shown, c.shown) << c.catches;
    }
}

class DefaultErrorDialogTest : public ::testing::Test {
  protected:
    // The owner is a local of the test body and is gone by now, so the stored pointer is cleared
    // before anything else. Message boxes that are still around are deleted, so that the next test
    // starts with none open.
    void TearDown() override {
        platform::SetErrorDialogOwner(nullptr);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(window)) delete window;
    }
    // A box with a parent is still a window of its own and so is found among the top-level
    // widgets. Hidden boxes are left out, since a closed one may not have been deleted yet.
    static std::vector<QMessageBox*> dialogs() {
        std::vector<QMessageBox*> found;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) found.push_back(box);
        return found;
    }
};

TEST_F(DefaultErrorDialogTest, OneDialogAtATimeThatBelongsToTheOwnerAndShowsAboveItWithoutTheKeyboard) {
    // The owner stays on top itself, so a dialog without that flag could open hidden beneath it.
    QWidget owner(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    owner.show();
    platform::SetErrorDialogOwner(&owner);
    EXPECT_TRUE(platform::ShowErrorText(QStringLiteral("first")));
    EXPECT_FALSE(platform::ShowErrorText(QStringLiteral("second"))) << "a second dialog while one is open";
    QCoreApplication::processEvents();
    auto open = dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->text(), QStringLiteral("first"));
    EXPECT_EQ(open[0]->parentWidget(), &owner);
    EXPECT_TRUE(open[0]->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(open[0]->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(open[0]->isModal()) << "a modal dialog would stop the poll";
    open[0]->close();
    // Lets whatever the close has queued run before the next text is offered.
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform::ShowErrorText(QStringLiteral("third"))) << "the closed dialog still counts";
}

} // namespace
