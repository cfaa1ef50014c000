// The display instance under bursts of deliveries and over big spools: every message listed once
// and in order, a long first poll in slices with the window's events between them. This test
// program is the display instance of a program folder of each test's own; the real plovix copied
// beside it only delivers.
#include "app/spool/spool_files.h"
#include "app/window/poller.h"
#include "app/window/pvx_u1.h"
#include "platform/core/named_mutex.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "tests/platform/temp_folder.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

#ifdef PVX_SANITIZED
// Every process costs ten times as much there.
constexpr int BurstSize = 200;
constexpr int BigSpool = 5000;
#else
constexpr int BurstSize = 1000;
constexpr int BigSpool = 20000;
#endif
// Enough for several slices.
constexpr int SlicedSpool = BigSpool / 4;

// A delivering run of plovix with no standard streams, started without waiting.
pid_t startDelivery(const std::string& plovix, const std::string& message) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(plovix.c_str()), const_cast<char*>(message.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, plovix.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

std::string spoolMessage(int n) {
    return "-1\r\nFrom: sender@example.org\r\nSubject: message " + std::to_string(n) + "\r\n\r\nbody\r\n";
}

class BusySpoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::copy_file(PVX_PLOVIX, folder.file("plovix"));
        instance = platform::NamedMutex::tryCreate(folder.file("KestrovaPlovix"));
        ASSERT_TRUE(instance.has_value());
        NoteTemplate = "%s new e-mail(s) arrived!";
    }

    void showDisplayInstance() {
        StartupState state;
        state.folder = folder.path();
        state.args = {"message.eml"};
        state.displayInstance = true;
        form = std::make_unique<TForm1>(std::move(state));
        QObject::connect(form.get(), &TForm1::Closed, [this] { closed = true; });
        form->show();
    }

    // A spool of count messages, as deliveries leave it, each with its number as its subject.
    void fillSpool(int count) {
        for (int n = 1; n <= count; ++n)
            WriteBytes(MessageFilePath(folder.path(), n), spoolMessage(n));
        WriteCounter(folder.path(), count);
    }

    // Handles events until done; false when the bound, which only keeps a broken poll from
    // hanging the test, ran out. every runs after each pass.
    template <class Done, class Every> bool handleEventsUntil(Done done, Every every, int boundMs = 50000) {
        QDeadlineTimer bound(boundMs);
        while (!done() && !bound.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            every();
        }
        return done();
    }

    int rows() const { return form->ListView1->topLevelItemCount(); }
    std::int32_t rowNumber(int row) const {
        return form->ListView1->topLevelItem(row)->data(0, MessageNumberRole).toInt();
    }
    std::string subject(int row) const { return form->ListView1->topLevelItem(row)->text(1).toStdString(); }

    TempFolder folder;
    TempFolder messages;
    std::optional<platform::NamedMutex> instance;
    std::unique_ptr<TForm1> form;
    bool closed = false;
};

TEST_F(BusySpoolTest, ABurstWhileTheWindowListsLosesNothingAndListsEachOnceInOrder) {
    showDisplayInstance();
    std::vector<pid_t> runs;
    std::set<std::string> sent;
    for (int i = 1; i <= BurstSize; ++i) {
        const std::string path = messages.file("m" + std::to_string(i) + ".eml");
        WriteBytes(path,
                   "From: burst@example.org\r\nSubject: burst " + std::to_string(i) + "\r\n\r\nbody\r\n");
        sent.insert("burst " + std::to_string(i));
        const pid_t run = startDelivery(folder.file("plovix"), path);
        ASSERT_GT(run, 0) << "cannot start delivery " << i;
        runs.push_back(run);
        // The window polls while the burst goes on.
        if (i % 50 == 0) QCoreApplication::processEvents();
    }
    std::size_t ended = 0;
    int failures = 0;
    const auto reap = [&] {
        for (pid_t& run : runs) {
            int status = 0;
            if (run > 0 && ::waitpid(run, &status, WNOHANG) == run) {
                failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                run = 0;
                ++ended;
            }
        }
    };
    ASSERT_TRUE(handleEventsUntil([&] { return ended == runs.size() && rows() == BurstSize; }, reap))
        << ended << " deliveries ended, " << rows() << " rows";
    EXPECT_EQ(failures, 0);
    std::set<std::string> listed;
    for (int row = 0; row < rows(); ++row) {
        ASSERT_EQ(rowNumber(row), row + 1) << "each number once, in order";
        // Whichever message drew the number: its row shows that file's subject.
        const std::string file = ReadBytes(MessageFilePath(folder.path(), row + 1));
        EXPECT_NE(file.find("Subject: " + subject(row) + "\r\n"), std::string::npos) << row;
        listed.insert(subject(row));
    }
    EXPECT_EQ(listed, sent) << "every message delivered is listed";
    EXPECT_EQ(form->Panel1->text().toStdString(), std::to_string(BurstSize) + " new e-mail(s) arrived!");
}

TEST_F(BusySpoolTest, AFirstPollOfManyMessagesListsInSlicesWithTheNoteOfEachSliceBetween) {
    fillSpool(SlicedSpool);
    showDisplayInstance();
    // What the window shows whenever its events are handled: a whole slice and the note of it.
    std::set<int> shown;
    bool noteBehind = false;
    ASSERT_TRUE(handleEventsUntil([&] { return rows() == SlicedSpool; },
                                  [&] {
                                      if (rows() == 0 || rows() == SlicedSpool) return;
                                      shown.insert(rows());
                                      noteBehind = noteBehind || form->Panel1->text().toStdString() !=
                                                                     std::to_string(rowNumber(rows() - 1)) +
                                                                         " new e-mail(s) arrived!";
                                  }))
        << rows() << " rows";
    EXPECT_FALSE(shown.empty()) << "no events were handled before the last row";
    EXPECT_FALSE(noteBehind) << "a slice ended without its note";
    for (int row = 0; row < SlicedSpool; ++row) {
        ASSERT_EQ(rowNumber(row), row + 1);
        ASSERT_EQ(subject(row), "message " + std::to_string(row + 1));
    }
    EXPECT_EQ(LastShownNumber, SlicedSpool);
}

TEST_F(BusySpoolTest, EscapeDuringTheFirstPollOfManyMessagesDeletesTheListedAndKeepsTheRest) {
    fillSpool(BigSpool);
    showDisplayInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(handleEventsUntil([&] { return rows() > 0; }, [] {})) << "no slice was listed";
    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(handleEventsUntil([&] { return closed; }, [] {})) << "the window did not close";
    const int listed = rows();
    EXPECT_LT(listed, BigSpool) << "Escape waited for the end of the poll";
    EXPECT_TRUE(fs::exists(folder.file("Plovix.cfg"))) << "the settings were not written";
    // The listed messages are gone; the rest wait for the next window, renumbered from 1.
    const int kept = BigSpool - listed;
    EXPECT_EQ(ReadCounter(folder.path()), kept);
    for (int n = 1; n <= kept; ++n) {
        const std::string file = ReadBytes(MessageFilePath(folder.path(), n));
        ASSERT_NE(file.find("Subject: message " + std::to_string(listed + n) + "\r\n"), std::string::npos)
            << "kept message " << n;
    }
    EXPECT_FALSE(fs::exists(MessageFilePath(folder.path(), kept + 1))) << "a listed message kept";
}

} // namespace
