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
#include "tests/platform/case_name.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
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
    // A bound of the busy-file waits shorter than the real one, for the tests of that bound.
    TForm1& openDisplayInstance(std::chrono::milliseconds busyWaitLimit = platform::BusyWaitLimit) {
        StartupState state;
        state.busyWaitLimit = busyWaitLimit;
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
    // Waits until the polls have listed rows rows: the close deletes only what the list showed.
    void waitForRows(TForm1& window, int rows) {
        window.Timer1Timer(window.Timer1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.ListView1->topLevelItemCount() == rows; }, 20000))
            << "waited 20 s for " << rows << " rows; " << window.ListView1->topLevelItemCount() << " listed";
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
        waitForRows(window, 3);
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
    waitForRows(window, 3);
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

TEST_F(ShutdownTest, SettingsBusyBeyondTheBoundIsAnErrorNamingTheFile) {
    WriteBytes(cfg(), "[Misc]\r\nLeft=5\r\n");
    ChildProcess holder({PVX_PROCESS_HELPER, "open", cfg()});
    ASSERT_EQ(holder.readLine(), "open");
    TForm1& window = openDisplayInstance(std::chrono::milliseconds(300));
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

// The spool at the close: what the list showed, and what came after its last poll.
struct KeepCase {
    const char* catches;
    // Polled until all of these files (and no others) have rows.
    std::int32_t counterAtPoll;
    std::vector<std::int32_t> listed;
    // Put into the spool after the poll, with the counter that covers them.
    std::int32_t counterAtClose;
    std::vector<std::int32_t> arrived;
    // Each message file after the close, by its new number: the number it had before.
    std::map<std::int32_t, std::int32_t> kept;
};

const KeepCase KeepCases[] = {
    {"messages that came after the last poll are kept, renumbered from 1 in order",
     3,
     {1, 2, 3},
     5,
     {4, 5},
     {{1, 4}, {2, 5}}},
    {"numbers without a file are dropped from the kept ones", 2, {1, 2}, 6, {3, 5}, {{1, 3}, {2, 5}}},
    {"a message that arrived between listed ones keeps its order", 3, {1, 3}, 4, {2, 4}, {{1, 2}, {2, 4}}},
    {"nothing unlisted: the counter file goes and numbering restarts", 2, {1, 2}, 2, {}, {}},
};

class CloseKeepsTest : public ShutdownTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(CloseKeepsTest, DeletesWhatTheListShowedAndKeepsTheRest) {
    const KeepCase& c = GetParam();
    spool(c.counterAtPoll, {});
    for (const std::int32_t n : c.listed)
        WriteBytes(message(n), "-1\r\nSubject: " + std::to_string(n) + "\r\n");
    TForm1& window = openDisplayInstance();
    waitForRows(window, static_cast<int>(c.listed.size()));
    WriteBytes(CounterFilePath(folder.path()), std::to_string(c.counterAtClose) + "\r\n");
    for (const std::int32_t n : c.arrived)
        WriteBytes(message(n), "-1\r\nSubject: " + std::to_string(n) + "\r\n");

    EXPECT_TRUE(window.close());
    EXPECT_TRUE(errors.empty());
    std::map<std::int32_t, std::int32_t> kept;
    for (std::int32_t n = 1; n <= c.counterAtClose; ++n)
        if (exists(message(n))) kept[n] = std::stoi(ReadBytes(message(n)).substr(13));
    EXPECT_EQ(kept, c.kept);
    if (c.kept.empty())
        EXPECT_FALSE(exists(CounterFilePath(folder.path())));
    else
        EXPECT_EQ(ReadBytes(CounterFilePath(folder.path())), std::to_string(c.kept.size()) + "\r\n");
    EXPECT_EQ(instanceMutexClosed, 1);
}

INSTANTIATE_TEST_SUITE_P(, CloseKeepsTest, ::testing::ValuesIn(KeepCases),
                         [](const auto& info) { return CaseName(info.param.catches); });

TEST_F(ShutdownTest, AFailedDeleteKeepsTheWindowAndTheNextCloseGoesOnFromThere) {
    spool(3, {1, 2, 3});
    TForm1& window = openDisplayInstance();
    window.show();
    waitForRows(window, 3);
    // A name that cannot be unlinked: a folder with something in it.
    fs::remove(message(2));
    fs::create_directories(message(2) + "/inside");
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    ASSERT_EQ(errors.size(), 1u) << "one Escape, one close";
    EXPECT_NE(errors[0].find("email2.msg"), std::string::npos) << errors[0];
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_EQ(instanceMutexClosed, 0);
    EXPECT_EQ(ReadBytes(CounterFilePath(folder.path())), "3\r\n") << "the counter goes last";
    EXPECT_TRUE(exists(message(3)));

    fs::remove_all(message(2));
    WriteBytes(message(2), "-1\r\nSubject: 2\r\n");
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    for (const std::int32_t n : {1, 2, 3})
        EXPECT_FALSE(exists(message(n))) << n;
    EXPECT_FALSE(exists(CounterFilePath(folder.path())));
    EXPECT_EQ(instanceMutexClosed, 1);
    EXPECT_EQ(errors.size(), 1u);
}

// The words a damaged counter holds, and the reason of its error.
const std::pair<const char*, const char*> DamagedCounters[] = {
    {"abc", "Invalid numeric format"},
    {"99999999999", "Invalid numeric format"},
    {"-5", "Message counter below 0"},
};

TEST_F(ShutdownTest, ADamagedCounterIsShownOnceAndTheNextCloseLeavesTheSpool) {
    for (const auto& [counter, reason] : DamagedCounters) {
        SCOPED_TRACE(counter);
        errors.clear();
        instanceMutexClosed = 0;
        fs::remove(cfg());
        spool(0, {1, 2});
        WriteBytes(CounterFilePath(folder.path()), std::string(counter) + "\r\n");
        TForm1& window = openDisplayInstance();
        window.show();
        // The polls show the same error once.
        window.Timer1Timer(window.Timer1);
        errors.clear();
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
        EXPECT_TRUE(window.isVisible());
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible()) << "the window must not trap the user";
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(ReadBytes(CounterFilePath(folder.path())), std::string(counter) + "\r\n");
        EXPECT_TRUE(exists(message(1)));
        EXPECT_TRUE(exists(message(2)));
        EXPECT_TRUE(exists(cfg()));
        EXPECT_EQ(instanceMutexClosed, 1);
        form.reset();
    }
}

} // namespace
