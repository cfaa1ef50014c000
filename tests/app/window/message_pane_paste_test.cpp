// Pasting into the message pane of the real program, driven by xdotool on the X server that the
// test's main started. This test process owns the clipboard when there is text on it, and reads
// the pane's text back by copying it (Ctrl+A, Ctrl+C in the pane).
#include "tests/platform/child_process.h"
#include "tests/platform/file_size_limit.h"
#include "tests/platform/patience.h"
#include "tests/platform/temp_folder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Xdotool = "/usr/bin/xdotool";

// Runs xdotool to its end; its output, or nullopt when it failed.
std::optional<std::string> xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{Xdotool};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess run(argv);
    std::string output;
    while (const std::optional<std::string> line = run.readLine(std::chrono::milliseconds(Patience)))
        output += *line + "\n";
    if (run.wait() != 0) return std::nullopt;
    return output;
}

class PasteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            // The window module with its debugging information is bigger than the test command
            // lets a test write.
            const BigFilesAllowed executables;
            for (const char* file : {PVX_PLOVIX, PVX_GUI_MODULE})
                fs::copy_file(file, folder.file(fs::path(file).filename()));
        }
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear(QClipboard::Clipboard);
        clipboard->clear(QClipboard::Selection);
        program.emplace(std::vector<std::string>{folder.file("plovix")});
        // By its class: the process that shows it may be a detached child of the one started.
        const std::optional<std::string> found =
            xdotool({"search", "--sync", "--onlyvisible", "--classname", "^plovix$"});
        ASSERT_TRUE(found) << "no window of plovix";
        std::istringstream(*found) >> window;
        const std::optional<std::string> owner = xdotool({"getwindowpid", window});
        ASSERT_TRUE(owner);
        shower = std::stoi(*owner);
        const std::optional<std::string> geometry = xdotool({"getwindowgeometry", "--shell", window});
        ASSERT_TRUE(geometry);
        std::istringstream lines(*geometry);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
        ASSERT_GT(height, 100);
        // Into the message pane, the lowest one, above its horizontal scroll bar.
        ASSERT_TRUE(click(1));
    }
    void TearDown() override {
        if (!program) return;
        keys("Escape");
        if (!QTest::qWaitFor([&] { return !showing(); }, Patience)) ::kill(shower, SIGKILL);
        EXPECT_EQ(program->wait(), 0) << program->errorOutput();
    }

    // The process that shows the window has not ended.
    bool showing() {
        if (shower == program->pid()) return program->running();
        return shower > 0 && ::kill(shower, 0) == 0;
    }

    bool click(int button) {
        return xdotool({"mousemove", "--window", window, std::to_string(width / 2),
                        std::to_string(height - 40), "click", std::to_string(button)})
            .has_value();
    }
    bool keys(const std::string& keys) { return xdotool({"key", "--delay", "50", keys}).has_value(); }

    // The program still answers: its window is there and gives its name, and it has not ended.
    ::testing::AssertionResult answers(const char* after) {
        // Meanwhile this process hands out the clipboard when the program asks for it.
        QTest::qWait(300);
        if (!showing()) {
            if (shower != program->pid())
                return ::testing::AssertionFailure() << "plovix ended after " << after;
            const int status = program->wait();
            return ::testing::AssertionFailure() << "plovix ended after " << after << " with status "
                                                 << status << ": " << program->errorOutput();
        }
        if (!xdotool({"getwindowname", window}))
            return ::testing::AssertionFailure() << "no window after " << after;
        return ::testing::AssertionSuccess();
    }

    // The pane's whole text, copied out of it.
    std::string paneText(const std::string& expected) {
        keys("ctrl+a");
        keys("ctrl+c");
        QString text;
        const bool came = QTest::qWaitFor(
            [&] {
                text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
                return text == QString::fromStdString(expected);
            },
            Patience);
        if (!came) ADD_FAILURE() << "the pane's text did not come";
        return text.toStdString();
    }

    TempFolder folder;
    std::optional<ChildProcess> program;
    std::string window;
    pid_t shower = -1;
    int width = 0;
    int height = 0;
};

TEST_F(PasteTest, WithNothingToPasteThePaneStaysAsItWas) {
    ASSERT_TRUE(xdotool({"type", "abc"}));
    ASSERT_TRUE(answers("typing"));
    ASSERT_TRUE(keys("ctrl+v"));
    ASSERT_TRUE(answers("Ctrl+V"));
    ASSERT_TRUE(keys("shift+Insert"));
    ASSERT_TRUE(answers("Shift+Insert"));
    ASSERT_TRUE(click(2));
    ASSERT_TRUE(answers("a middle click"));
    EXPECT_EQ(paneText("abc"), "abc");
}

TEST_F(PasteTest, TextOnTheClipboardIsPasted) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("[clipboard]", QClipboard::Clipboard);
    clipboard->setText("[selection]", QClipboard::Selection);
    ASSERT_TRUE(xdotool({"type", "x"}));
    ASSERT_TRUE(keys("ctrl+v"));
    ASSERT_TRUE(answers("Ctrl+V"));
    ASSERT_TRUE(keys("shift+Insert"));
    ASSERT_TRUE(answers("Shift+Insert"));
    // Below the text: the caret goes to the end, where the selection goes in.
    ASSERT_TRUE(click(2));
    ASSERT_TRUE(answers("a middle click"));
    EXPECT_EQ(paneText("x[clipboard][clipboard][selection]"), "x[clipboard][clipboard][selection]");
}

} // namespace
