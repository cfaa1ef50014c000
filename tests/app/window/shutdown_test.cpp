// FormClose on every way the window closes, in a program folder of each test's own: the spool
// emptied, "Plovix.cfg" written between the waits on it, and the instance mutex given up last.
#include "app/settings/settings_lines.h"
#include "app/spool/spool_files.h"
#include "app/window/pvx_u1.h"
#include "platform/core/named_mutex.h"
#include "platform/core/process_messages.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/toolkit_messages.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

class ShutdownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([this](const QString& text) { errors.push_back(text.toStdString()); });
        // As the window module does: waits handle the window's messages.
        platform::SetMessagePump(platform::HandleToolkitMessages);
    }
    void TearDown() override {
        form.reset();
        platform::SetMessagePump(nullptr);
        platform::SetErrorDialog({});
    }

    // The display instance of the folder; its instance mutex is a flag that the test reads.
    TForm1& openDisplayInstance() {
        StartupState state;
        state.folder = folder.path();
        state.args = {"/tmp/message.eml"};
        state.messageCount = 1;
        state.displayInstance = true;
        state.closeInstanceMutex = [this] {
            ++instanceMutexClosed;
            settingsAtMutexClose = ReadBytes(cfg());
        };
        form = std::make_unique<TForm1>(state);
        return *form;
    }

    void spool(std::int32_t counter, std::initializer_list<std::int32_t> numbers) {
        WriteBytes(CounterFilePath(folder.path()), std::to_string(counter) + "\r\n");
        for (const std::int32_t n : numbers)
            WriteBytes(MessageFilePath(folder.path(), n), "-1\r\nSubject: " + std::to_string(n) + "\r\n");
    }
    bool exists(const std::string& path) const { return fs::exists(path); }
    std::string message(std::int32_t n) const { return MessageFilePath(folder.path(), n); }
    std::string cfg() const { return SettingsFilePath(folder.path()); }
    bool spoolLockFree() const {
        return platform::NamedMutex::tryCreate(folder.path() + "/KestrovaPlovixWrite").has_value();
    }

    TempFolder folder;
    std::vector<std::string> errors;
    std::unique_ptr<TForm1> form;
    int instanceMutexClosed = 0;
    std::string settingsAtMutexClose;
};

struct CloseWay {
    const char* name;
    std::function<void(TForm1&)> close;
};

const std::vector<CloseWay> CloseWays = {
    {"Escape", [](TForm1& w) { QTest::keyClick(w.windowHandle(), Qt::Key_Escape); }},
    // What the close box and the window menu ask of the window through the window manager.
    {"close box", [](TForm1& w) { w.windowHandle()->close(); }},
    {"close()", [](TForm1& w) { w.close(); }},
};

TEST_F(ShutdownTest, EveryWayOfClosingEmptiesTheSpoolWritesTheSettingsAndGivesUpTheInstanceLast) {
    for (const CloseWay& way : CloseWays) {
        SCOPED_TRACE(way.name);
        fs::remove(cfg());
        instanceMutexClosed = 0;
        spool(3, {1, 2, 3});
        WriteBytes(message(4), "stray");
        TForm1& window = openDisplayInstance();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        way.close(window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.Timer1->isActive());
        EXPECT_FALSE(exists(CounterFilePath(folder.path())));
        for (const std::int32_t n : {1, 2, 3})
            EXPECT_FALSE(exists(message(n))) << n;
        EXPECT_EQ(ReadBytes(message(4)), "stray") << "above the counter";
        EXPECT_EQ(MessageCount, 3);
        EXPECT_EQ(instanceMutexClosed, 1);
        EXPECT_EQ(settingsAtMutexClose.size(), ReadBytes(cfg()).size()) << "written before the mutex goes";
        EXPECT_FALSE(settingsAtMutexClose.empty());
        EXPECT_TRUE(spoolLockFree());
        form.reset();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShutdownTest, ACounterFarAheadOfTheFilesCostsOnlyTheFiles) {
    // Trying every number up to the counter would keep the window open for hours.
    spool(2147483647, {1, 2, 2147483647});
    TForm1& window = openDisplayInstance();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(exists(message(1)));
    EXPECT_FALSE(exists(message(2)));
    EXPECT_FALSE(exists(message(2147483647)));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShutdownTest, WithoutACompletedStartUpClosingTouchesNothing) {
    spool(1, {1});
    StartupState state = RunWithoutArgumentsIn(folder.path());
    state.handOffError = platform::InOutError(5, "/x", "failed");
    form = std::make_unique<TForm1>(state);
    errors.clear();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(exists(CounterFilePath(folder.path())));
    EXPECT_TRUE(exists(message(1)));
    EXPECT_FALSE(exists(cfg()));
}

TEST_F(ShutdownTest, AnErrorInTheCleanUpReleasesTheLockKeepsTheWindowAndASecondCloseTriesAgain) {
    WriteBytes(CounterFilePath(folder.path()), "x\r\n");
    spool(0, {});
    WriteBytes(CounterFilePath(folder.path()), "x\r\n");
    WriteBytes(message(1), "-1\r\n");
    TForm1& window = openDisplayInstance();
    window.show();
    EXPECT_FALSE(window.close());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("msgno.txt"), std::string::npos) << errors[0];
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_TRUE(spoolLockFree()) << "no other process waits for ever";
    EXPECT_FALSE(exists(cfg()));
    EXPECT_EQ(instanceMutexClosed, 0);
    // A poll that was already waiting does not start the timer again.
    window.Timer1Timer(window.Timer1);
    EXPECT_FALSE(window.Timer1->isActive());

    WriteBytes(CounterFilePath(folder.path()), "1\r\n");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(exists(message(1)));
    EXPECT_TRUE(exists(cfg()));
    EXPECT_EQ(instanceMutexClosed, 1);
}

TEST_F(ShutdownTest, WaitsWhileAnotherProgramHoldsTheSettingsHandlingWindowMessages) {
    WriteBytes(cfg(), "[Misc]\r\nLeft=5\r\nWidth=597\r\nHeight=434\r\n");
    ChildProcess holder({PVX_PROCESS_HELPER, "open", cfg()});
    ASSERT_EQ(holder.readLine(), "open");
    TForm1& window = openDisplayInstance();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // All of them run inside the wait, which handles window messages.
    for (const CloseWay& way : CloseWays)
        QTimer::singleShot(100, [&] { way.close(window); });
    // A click on a row would select it and start the viewer, which would wait for the spool lock
    // that the close holds.
    QTreeWidgetItem* row = window.ListView1->addRow({"a", "b", "c"}, -1);
    bool rowSelected = true;
    QTimer::singleShot(50, [&] {
        const QRect onTheRow = window.ListView1->visualItemRect(row);
        const QPoint at = window.ListView1->viewport()->mapTo(&window, onTheRow.center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        rowSelected = row->isSelected();
    });
    QTimer::singleShot(300, [&] { holder.closeInput(); });
    EXPECT_TRUE(window.close());
    holder.closeInput();
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_EQ(instanceMutexClosed, 1) << "a close during the close is not a second one";
    EXPECT_FALSE(rowSelected) << "the user's input waits while the window closes";
    EXPECT_NE(ReadBytes(cfg()), "[Misc]\r\nLeft=5\r\nWidth=597\r\nHeight=434\r\n");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShutdownTest, SettingsBusyForTenSecondsIsAnErrorNamingTheFile) {
    WriteBytes(cfg(), "[Misc]\r\nLeft=5\r\n");
    ChildProcess holder({PVX_PROCESS_HELPER, "open", cfg()});
    ASSERT_EQ(holder.readLine(), "open");
    TForm1& window = openDisplayInstance();
    window.show();
    EXPECT_FALSE(window.close());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Plovix.cfg"), std::string::npos) << errors[0];
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(instanceMutexClosed, 0);
    holder.closeInput();
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_TRUE(window.close()) << "the next close goes on";
    EXPECT_EQ(instanceMutexClosed, 1);
}

} // namespace
