// The hand-off in this process, on a spool in a temporary folder.
#include "app/spool/hand_off.h"
#include "app/spool/spool_files.h"
#include "platform/core/named_mutex.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <time.h>

namespace {

using namespace std::chrono_literals;

// The new message lies outside the spool folder, so what appears in the spool comes from the
// hand-off or from the test's own setup.
class HandOffTest : public ::testing::Test {
  protected:
    // The text has no icon line; the hand-off puts one in front of it.
    void SetUp() override { WriteBytes(message, "From: a\r\nSubject: s\r\n\r\nbody\r\n"); }

    // Takes the mutex to find out and gives it up again on return, so the answer holds only for
    // that moment. A mutex held by a StartupState of this same process counts as taken.
    bool isFree(const char* mutexName) {
        return platform::NamedMutex::tryCreate(folder.file(mutexName)).has_value();
    }
    std::string counter() { return ReadBytes(CounterFilePath(folder.path())); }
    bool messageFileExists(int n) { return std::filesystem::exists(MessageFilePath(folder.path(), n)); }

    TempFolder folder;
    TempFolder elsewhere;
    // Must stay below elsewhere: members are initialized in the order of their declaration, and
    // this one uses that folder.
    std::string message = elsewhere.file("new.eml");
};

TEST_F(HandOffTest, TheFirstRunOnAnEmptySpoolDeliversAndBecomesTheDisplayInstance) {
    StartupState state = HandOff({message, "3"}, folder.path());
    EXPECT_FALSE(state.handOffError);
    EXPECT_EQ(state.messageCount, 1);
    EXPECT_TRUE(state.displayInstance);
    EXPECT_EQ(state.args, (std::vector<std::string>{message, "3"}));
    EXPECT_EQ(counter(), "1\r\n");
    // The second argument, "3", has become the icon line.
    EXPECT_EQ(ReadBytes(MessageFilePath(folder.path(), 1)), "3\r\nFrom: a\r\nSubject: s\r\n\r\nbody\r\n");
    // The write mutex is free once HandOff returns, while the instance mutex stays with the
    // returned state until it is closed.
    EXPECT_TRUE(isFree("KestrovaPlovixWrite"));
    EXPECT_FALSE(isFree("KestrovaPlovix"));
    state.closeInstanceMutex();
    EXPECT_TRUE(isFree("KestrovaPlovix"));
}

TEST_F(HandOffTest, ALaterRunOnlyDelivers) {
    // This state has to live to the end of the test, since it holds the instance mutex that the
    // later run must find taken.
    StartupState display = HandOff({message}, folder.path());
    ASSERT_TRUE(display.displayInstance);
    StartupState later = HandOff({message, "junk"}, folder.path());
    EXPECT_FALSE(later.handOffError);
    EXPECT_FALSE(later.displayInstance);
    EXPECT_EQ(later.messageCount, 2);
    EXPECT_EQ(counter(), "2\r\n");
    // "junk" is no number, so the icon line is -1, as in a run without that argument.
    EXPECT_EQ(ReadBytes(MessageFilePath(folder.path(), 2)).substr(0, 4), "-1\r\n");
    later.closeInstanceMutex();
    EXPECT_FALSE(isFree("KestrovaPlovix")) << "a run that holds no instance mutex gave up another's";
}

TEST_F(HandOffTest, AMissingMessageStillRaisesTheCounterAndWritesNoFile) {
    WriteBytes(CounterFilePath(folder.path()), "4\r\n");
    StartupState state = HandOff({elsewhere.file("gone.eml"), "1"}, folder.path());
    EXPECT_FALSE(state.handOffError);
    // The number 5 is used up although no file goes with it, so readers of the spool have to bear
    // gaps.
    EXPECT_EQ(state.messageCount, 5);
    EXPECT_EQ(counter(), "5\r\n");
    EXPECT_FALSE(messageFileExists(5));
    EXPECT_TRUE(state.displayInstance) << "the run goes on to the instance mutex";
}

TEST_F(HandOffTest, ACounterThatIsNoNumberEndsTheHandOffAndFreesTheSpool) {
    WriteBytes(CounterFilePath(folder.path()), "x\r\n");
    StartupState state = HandOff({message}, folder.path());
    ASSERT_TRUE(state.handOffError);
    EXPECT_EQ(state.handOffError->code(), 106);
    EXPECT_EQ(state.handOffError->path(), CounterFilePath(folder.path()));
    EXPECT_EQ(state.messageCount, 0);
    EXPECT_FALSE(state.displayInstance) << "the steps after the error are skipped";
    // The unreadable text is left as it was, not replaced by a fresh count.
    EXPECT_EQ(counter(), "x\r\n");
    EXPECT_TRUE(isFree("KestrovaPlovixWrite"));
    EXPECT_TRUE(isFree("KestrovaPlovix"));
}

TEST_F(HandOffTest, AMessageThatCannotBeReadKeepsItsNumberWithoutAFile) {
    // On Linux this file opens, but reading it from the start fails with EIO because nothing is
    // mapped at address 0. So the error comes from the read, after the counter has been raised.
    StartupState state = HandOff({"/proc/self/mem"}, folder.path());
    ASSERT_TRUE(state.handOffError);
    EXPECT_EQ(state.handOffError->code(), EIO);
    EXPECT_EQ(state.messageCount, 1);
    EXPECT_EQ(counter(), "1\r\n");
    EXPECT_FALSE(messageFileExists(1));
    EXPECT_TRUE(isFree("KestrovaPlovixWrite"));
}

TEST_F(HandOffTest, ACounterAtItsLimitIsAnErrorInsteadOfWrapping) {
    // The largest 32-bit signed number. One more would wrap to INT32_MIN, hence the check below
    // that no file of that number was written.
    WriteBytes(CounterFilePath(folder.path()), "2147483647\r\n");
    StartupState state = HandOff({message}, folder.path());
    ASSERT_TRUE(state.handOffError);
    EXPECT_EQ(state.handOffError->code(), EOVERFLOW);
    EXPECT_EQ(counter(), "2147483647\r\n");
    EXPECT_FALSE(messageFileExists(INT32_MIN));
}

// The CPU time that the calling thread has used.
std::chrono::nanoseconds threadCpuTime() {
    // The clock counts only the calling thread, so both readings have to be taken on the thread
    // that runs the hand-off.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST_F(HandOffTest, WaitsWhileAnotherProgramHasTheCounterOpenWithoutSpinning) {
    WriteBytes(CounterFilePath(folder.path()), "1\r\n");
    ChildProcess indexer({PVX_PROCESS_HELPER, "open", CounterFilePath(folder.path())});
    // Waits until the helper reports the file open; otherwise the hand-off could read the counter
    // first and have nothing to wait for.
    ASSERT_EQ(indexer.readLine(), "open");
    // Atomic because it is read while the thread still runs. The state and the CPU time are read
    // only after the join and need no such care.
    std::atomic<bool> done{false};
    StartupState state;
    std::chrono::nanoseconds cpu{};
    std::thread run([&] {
        const auto start = threadCpuTime();
        state = HandOff({message}, folder.path());
        cpu = threadCpuTime() - start;
        done = true;
    });
    // Long enough to tell the two kinds of waiting apart: the limit below is a quarter of it, 250
    // ms of CPU time.
    constexpr std::chrono::milliseconds Hold = 1000ms;
    std::this_thread::sleep_for(Hold);
    EXPECT_FALSE(done) << "read the counter while another program had it open";
    // The helper lets go of the counter when its input ends, which allows the hand-off to finish
    // and the join to return.
    indexer.closeInput();
    run.join();
    EXPECT_EQ(state.messageCount, 2);
    EXPECT_EQ(counter(), "2\r\n");
    // A wait that pauses between its tries uses a few per cent of the hold; a spinning one all.
    EXPECT_LT(cpu, Hold / 4) << "the wait used "
                             << std::chrono::duration_cast<std::chrono::milliseconds>(cpu).count()
                             << " ms of CPU time";
}

// Raises the soft limit on open files to what it was when it is gone.
class OpenFileLimit {
  public:
    explicit OpenFileLimit(rlim_t files) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // Keeps the hard limit as it is. Lowering that too would stop an unprivileged process from
        // raising the soft limit again.
        rlimit lowered = saved_;
        lowered.rlim_cur = files;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    // A copy would set the saved limit a second time, perhaps while another object still needs the
    // lowered one.
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

  private:
    rlimit saved_{};
};

// The highest descriptor open in this process.
int highestOpenDescriptor() {
    // Starts at the highest of the three standard streams.
    int highest = 2;
    // The descriptor that this listing itself uses is among the entries, so the result can be
    // slightly high, which does no harm to a limit with room to spare.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    return highest;
}

TEST_F(HandOffTest, WaitingForTheSpoolLockCostsNoFileHandles) {
    // Started before the limit is lowered, so that neither the helper nor its pipes have to live
    // within it.
    ChildProcess spoolUser({PVX_PROCESS_HELPER, "hold", folder.file("KestrovaPlovixWrite")});
    ASSERT_EQ(spoolUser.readLine(), "held");
    StartupState state;
    {
        // Far fewer files than the tries of a 1.5 s wait, which pauses about 1 ms between them.
        OpenFileLimit limit(static_cast<rlim_t>(highestOpenDescriptor() + 64));
        // With a highest descriptor of 5 the limit is 69, which leaves 63 free. One handle lost at
        // each try would use them up within a fraction of the wait, and the hand-off would then
        // fail.
        std::thread run([&] { state = HandOff({message}, folder.path()); });
        std::this_thread::sleep_for(1500ms);
        spoolUser.closeInput();
        // Joined inside the block, so the lowered limit holds until the hand-off is done.
        run.join();
    }
    // The message is built only when the check fails, so the error is there whenever it is read.
    ASSERT_FALSE(state.handOffError) << state.handOffError->what();
    EXPECT_EQ(state.messageCount, 1);
    EXPECT_TRUE(messageFileExists(1));
}

} // namespace
