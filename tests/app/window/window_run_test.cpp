// The window program's run as plovix-window runs it: the display's outcome goes to the starter,
// and only closing the window ends the run, not the close of a dialog.
#include "app/window/gui_entry.h"
#include "platform/widgets/handler_guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// What one run left behind: status keeps -1 until RunWindow has returned, and report holds the
// bytes read from the pipe whose write end the window was given.
struct RunResult {
    int status = -1;
    std::string report;
};

// Counts the calls of the callback that runWindow passes to RunWindow. It is never reset, so it
// adds up over the runs of one process.
int locksGivenUp = 0;

// Runs the window with state in a folder of the test's own; step (if any) runs inside the loop
// every 20 ms for as long as it gives true.
RunResult runWindow(StartupState state, std::function<bool()> step) {
    char folder[] = "/tmp/plovix-window-run-XXXXXX";
    EXPECT_NE(::mkdtemp(folder), nullptr);
    state.folder = folder;
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    // Each turn arms one timer, which arms the next only if step gives true, so a false ends the
    // chain. The lambdas refer to locals of this function, which live until RunWindow has
    // returned.
    std::function<void()> again = [&] {
        QTimer::singleShot(20, QCoreApplication::instance(), [&] {
            if (step()) again();
        });
    };
    // RunWindow keeps this thread busy, and no application object exists before it is called, so a
    // second thread waits for the object and starts the steps. Without a step it returns at once,
    // so a run that fails early cannot hang the join.
    std::thread driver([&] {
        if (!step) return;
        while (!QCoreApplication::instance())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The queued call moves the work to the application's thread, where the event loop serves
        // the timer and widgets may be touched.
        QMetaObject::invokeMethod(QCoreApplication::instance(), again, Qt::QueuedConnection);
    });
    char name[] = "plovix-window";
    char* argv[] = {name, nullptr};
    RunResult result;
    result.status = RunWindow(1, argv, state, fds[1], [&] { ++locksGivenUp; });
    driver.join();
    char buffer[256];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) result.report.assign(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    std::filesystem::remove_all(folder);
    return result;
}

// Asks for the window handle too, as the key click goes to the QWindow. inherits() also matches
// classes derived from className.
QWidget* shownWindow(const char* className) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowHandle() && window->inherits(className)) return window;
    return nullptr;
}

TEST(WindowRunTest, TellsTheStarterAndEndsWhenEscapeClosesTheWindow) {
    QString title, applicationName;
    const RunResult result = runWindow(StartupState{}, [&] {
        QWidget* form = shownWindow("TForm1");
        if (!form) return true;
        title = form->windowTitle();
        applicationName = QCoreApplication::applicationName();
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        return false;
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.report, "ok");
    EXPECT_EQ(title, QStringLiteral("Plovix! v6.0"));
    EXPECT_EQ(applicationName, QStringLiteral("Plovix!"));
}

TEST(WindowRunTest, ClosingTheErrorDialogLeavesTheWindowRunning) {
    StartupState state;
    state.args = {"/tmp/message.txt"};
    state.handOffError.emplace(106, "/tmp/msgno.txt", "Invalid numeric format");
    int dialogsSeen = 0;
    bool formShownAfterDialog = false;
    // The first steps wait for the dialog; the one that finds it closes it and asks for another
    // turn. Only a later step closes the form, so had the dialog's close ended the loop,
    // formShownAfterDialog would still be false.
    const RunResult result = runWindow(state, [&] {
        if (auto* dialog = shownWindow("QMessageBox")) {
            ++dialogsSeen;
            EXPECT_EQ(dialog->parentWidget(), shownWindow("TForm1")) << "the dialog belongs to the window";
            dialog->close();
            return true;
        }
        if (dialogsSeen == 0) return true;
        // The close of the dialog has had its turn in the loop: the window must still be up.
        if (QWidget* form = shownWindow("TForm1")) {
            formShownAfterDialog = true;
            form->close();
        }
        return false;
    });
    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_TRUE(formShownAfterDialog) << "closing the dialog ended the window";
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.report, "ok");
}

TEST(WindowRunTest, WhereXAndWaylandAreOfferedXIsTriedAndItsFailureReported) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Copied, because the pointer from getenv may not outlive the changes to the environment
    // below.
    const std::string saved = platform ? platform : "";
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("DISPLAY", "/nonexistent/plovix-test:0", 1);
    ::setenv("WAYLAND_DISPLAY", "wayland-plovix-test", 1);
    const RunResult result = runWindow(StartupState{}, nullptr);
    ::setenv("QT_QPA_PLATFORM", saved.c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(locksGivenUp, 1) << "the locks were held while the starter heard of the failure";
    EXPECT_NE(result.report.find("cannot open the X display \"/nonexistent/plovix-test:0\""),
              std::string::npos)
        << result.report;
}

} // namespace
