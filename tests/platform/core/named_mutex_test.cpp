// The named mutex between processes, with the helper executable as the other process.
#include "platform/core/inout_error.h"
#include "platform/core/named_mutex.h"
#include "tests/platform/child_process.h"
#include "tests/platform/nobody.h"
#include "tests/platform/temp_folder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Long enough for a waiting process to have tried many times.
constexpr auto WhileHeld = 300ms;

// Every test gets its own folder, so the lock file does not exist until the test or its helper
// process creates it. The helper reports its state in lines of text, and reading such a line is
// what keeps the two processes in step.
class NamedMutexTest : public ::testing::Test {
  protected:
    ChildProcess helper(const std::string& mode) {
        return ChildProcess({PVX_PROCESS_HELPER, mode, lockFile});
    }

    // Must be declared before lockFile, whose initializer calls it.
    TempFolder folder;
    std::string lockFile = folder.file("KestrovaPlovixWrite");
};

TEST_F(NamedMutexTest, OnlyOneHolderUntilItCloses) {
    auto first = platform::NamedMutex::tryCreate(lockFile);
    ASSERT_TRUE(first);
    // The lock has to belong to the open file and not to the process: a POSIX record lock taken
    // with fcntl would let the same process in a second time.
    EXPECT_FALSE(platform::NamedMutex::tryCreate(lockFile)) << "a second open in the same process";
    first->close();
    EXPECT_TRUE(platform::NamedMutex::tryCreate(lockFile));
}

TEST_F(NamedMutexTest, AMovedMutexStaysHeldAndIsReleasedOnce) {
    auto taken = platform::NamedMutex::tryCreate(lockFile);
    ASSERT_TRUE(taken);
    platform::NamedMutex moved = std::move(*taken);
    // This destroys the moved-from object, which must not release the lock that now belongs to
    // moved.
    taken.reset();
    EXPECT_FALSE(platform::NamedMutex::tryCreate(lockFile));
    moved.close();
    EXPECT_TRUE(platform::NamedMutex::tryCreate(lockFile));
}

TEST_F(NamedMutexTest, TheLockFileIsPrivateToTheUser) {
    // The temporary mutex is released at the end of this statement, but its file stays behind, and
    // stat looks at that file.
    ASSERT_TRUE(platform::NamedMutex::tryCreate(lockFile));
    struct stat st {};
    ASSERT_EQ(::stat(lockFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(NamedMutexTest, AnUnusableLockFileRaisesAnError) {
    const std::string path = folder.file("missing/KestrovaPlovix");
    try {
        // Trouble with the lock file is thrown, unlike a mutex that is merely held, which gives an
        // empty result.
        platform::NamedMutex::tryCreate(path);
        FAIL() << "no error";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_EQ(error.path(), path);
    }
}

// A folder that may not be written, before any lock file was made in it: the error says why.
TEST_F(NamedMutexTest, ALockFileThatAReadOnlyFolderCannotHoldIsPermissionDenied) {
    // Mode 0555 lets anyone enter and list the folder but lets no one except root create a file in
    // it.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    // Gives the code of the error, or 0 when nothing was thrown. It makes no assertion itself,
    // because a failure recorded in the forked child would not reach the parent's test result.
    const auto errorCode = [this] {
        try {
            platform::NamedMutex::tryCreate(lockFile);
        } catch (const platform::InOutError& error) {
            return error.code();
        }
        return 0;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(errorCode(), EACCES);
    } else {
        // Root writes anywhere: the user "nobody" tries it.
        const pid_t child = ::fork();
        if (child == 0) {
            // The group goes first, since a process that has given up root may no longer change
            // it. The child leaves through _exit so that it runs neither destructors nor the
            // remaining tests.
            if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(3);
            const int code = errorCode();
            ::_exit(code == EACCES ? 0 : code == ENOENT ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: No such file or directory; 2: another error or none";
    }
    ::chmod(folder.path().c_str(), 0755);
}

TEST_F(NamedMutexTest, AnotherProcessHoldingItMakesTakingFail) {
    ChildProcess holder = helper("hold");
    ASSERT_EQ(holder.readLine(), "held");
    EXPECT_FALSE(platform::NamedMutex::tryCreate(lockFile));
    holder.closeInput();
    // Waiting for this line matters: closing the input only asks the helper to let go, and a try
    // made at once could still find the mutex held.
    ASSERT_EQ(holder.readLine(), "released");
    EXPECT_TRUE(platform::NamedMutex::tryCreate(lockFile));
}

TEST_F(NamedMutexTest, AHolderKilledWithSigkillReleasesIt) {
    ChildProcess holder = helper("hold");
    ASSERT_EQ(holder.readLine(), "held");
    holder.kill(SIGKILL);
    // A death by signal is reported as 128 plus the signal number, here 137. Once the wait is over
    // the process is gone and the kernel has closed its descriptors, so the next try cannot come
    // too early.
    EXPECT_EQ(holder.wait(), 128 + SIGKILL);
    EXPECT_TRUE(platform::NamedMutex::tryCreate(lockFile));
}

TEST_F(NamedMutexTest, AWaitingTakeReturnsOnlyAfterTheHolderReleases) {
    ChildProcess holder = helper("hold");
    ASSERT_EQ(holder.readLine(), "held");
    ChildProcess waiter = helper("take");
    ASSERT_EQ(waiter.readLine(), "waiting");
    // Silence for the whole period is the expected outcome. The "waiting" line read before it
    // shows that the process had got as far as its attempt.
    EXPECT_EQ(waiter.readLine(WhileHeld), std::nullopt) << "took a mutex that another process holds";
    holder.closeInput();
    EXPECT_EQ(holder.readLine(), "released");
    EXPECT_EQ(waiter.readLine(), "taken");
}

TEST_F(NamedMutexTest, AWaitingTakeReturnsAfterTheHolderIsKilled) {
    ChildProcess holder = helper("hold");
    ASSERT_EQ(holder.readLine(), "held");
    ChildProcess waiter = helper("take");
    ASSERT_EQ(waiter.readLine(), "waiting");
    EXPECT_EQ(waiter.readLine(WhileHeld), std::nullopt);
    holder.kill(SIGKILL);
    EXPECT_EQ(waiter.readLine(), "taken");
}

// A child that inherited the mutex's descriptor could keep the lock alive after close(). The
// bystander is still running when the second helper takes the mutex, which shows that nothing was
// passed on.
TEST_F(NamedMutexTest, StartedProcessesDoNotKeepItAlive) {
    auto mine = platform::NamedMutex::tryCreate(lockFile);
    ASSERT_TRUE(mine);
    // A process started while the mutex is held, still running after it is given up.
    ChildProcess bystander({PVX_PROCESS_HELPER, "open", lockFile});
    ASSERT_EQ(bystander.readLine(), "open");
    mine->close();
    ChildProcess holder = helper("hold");
    EXPECT_EQ(holder.readLine(), "held");
}

} // namespace

namespace {

TEST_F(NamedMutexTest, TheHolderReplacesTheLockFilesContentWhichOutlivesItsLock) {
    auto taken = platform::NamedMutex::tryCreate(lockFile);
    ASSERT_TRUE(taken);
    taken->writeContent("123456");
    // Written over the first text without truncation, this would leave "423456" in the file.
    taken->writeContent("42");
    EXPECT_EQ(ReadBytes(lockFile), "42") << "a shorter text must not leave the tail of a longer one";
    taken->close();
    EXPECT_EQ(ReadBytes(lockFile), "42");
}

TEST_F(NamedMutexTest, AnAdoptedDescriptorHoldsTheMutexUntilItCloses) {
    auto taken = platform::NamedMutex::tryCreate(lockFile);
    ASSERT_TRUE(taken);
    // The bare descriptor number is all that adopt needs besides the path. The object taken is
    // still in scope at the end of the test, yet closing the adopted one alone frees the mutex.
    const int fd = taken->keepAcrossExec();
    platform::NamedMutex adopted = platform::NamedMutex::adopt(fd, lockFile);
    EXPECT_FALSE(platform::NamedMutex::tryCreate(lockFile));
    adopted.close();
    EXPECT_TRUE(platform::NamedMutex::tryCreate(lockFile));
}

} // namespace
