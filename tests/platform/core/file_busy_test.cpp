// FileIsBusy against another process that holds the file open, and on files it must not wait for.
#include "platform/core/file_busy.h"
#include "tests/platform/child_process.h"
#include "tests/platform/nobody.h"
#include "tests/platform/temp_folder.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileIsBusyTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(path, "3\r\n"); }

    TempFolder folder;
    std::string path = folder.file("msgno.txt");
};

TEST_F(FileIsBusyTest, FalseForAMissingFile) {
    EXPECT_FALSE(platform::FileIsBusy(folder.file("missing.txt")));
}

TEST_F(FileIsBusyTest, FalseForAFolder) {
    EXPECT_FALSE(platform::FileIsBusy(folder.path()));
}

TEST_F(FileIsBusyTest, FalseForAFileNobodyHasOpen) {
    EXPECT_FALSE(platform::FileIsBusy(path));
    EXPECT_FALSE(platform::OtherProcessHasOpen(path));
    EXPECT_EQ(ReadBytes(path), "3\r\n") << "the test must not change the file";
}

TEST_F(FileIsBusyTest, TrueWhileAnotherProcessHasItOpenForReadingOnly) {
    ChildProcess reader({PVX_PROCESS_HELPER, "open", path});
    ASSERT_EQ(reader.readLine(), "open");
    EXPECT_TRUE(platform::FileIsBusy(path));
    EXPECT_TRUE(platform::OtherProcessHasOpen(path));
    EXPECT_TRUE(reader.running()) << "our test must not disturb the other process";
    reader.closeInput();
    EXPECT_EQ(reader.wait(), 0);
    EXPECT_FALSE(platform::FileIsBusy(path));
    EXPECT_FALSE(platform::OtherProcessHasOpen(path));
}

TEST_F(FileIsBusyTest, AnOpenOfAnotherFileDoesNotCount) {
    WriteBytes(folder.file("other.txt"), "x");
    ChildProcess reader({PVX_PROCESS_HELPER, "open", folder.file("other.txt")});
    ASSERT_EQ(reader.readLine(), "open");
    EXPECT_FALSE(platform::FileIsBusy(path));
    EXPECT_FALSE(platform::OtherProcessHasOpen(path));
}

// Runs check in a child process that may not write the file: as root the child becomes the
// unprivileged user "nobody", since root may write any file.
int inProcessThatMayNotWrite(const std::string& folder, const std::string& file,
                             bool (*check)(const std::string&)) {
    ::chmod(folder.c_str(), 0755);
    ::chmod(file.c_str(), 0444);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
        if (::access(file.c_str(), R_OK) != 0 || ::access(file.c_str(), W_OK) == 0) ::_exit(2);
        ::_exit(check(file) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileIsBusyTest, FalseForAFileThatMayNotBeOpenedForWriting) {
    EXPECT_EQ(inProcessThatMayNotWrite(folder.path(), path, platform::FileIsBusy), 0);
}

// A copy of the helper in the test's own folder, which another user may enter: the build folder
// may lie where only its owner may (a clone in a folder made by mktemp -d, or under /root).
std::string helperForAnyUser(const TempFolder& folder) {
    const std::string copy = folder.file("process_helper");
    std::filesystem::copy_file(PVX_PROCESS_HELPER, copy, std::filesystem::copy_options::overwrite_existing);
    ::chmod(copy.c_str(), 0755);
    ::chmod(folder.path().c_str(), 0755);
    return copy;
}

// As a user who does not own the file, no lease can be had: the /proc scan has to see the other
// process, which runs as that user too. Only root can set this up.
TEST_F(FileIsBusyTest, WithoutALeaseTheOpenIsFoundByTheScan) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another owner";
    const std::string helper = helperForAnyUser(folder);
    ::chmod(path.c_str(), 0666);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(Nobody) != 0) ::_exit(3);
        const bool freeAtFirst = !platform::FileIsBusy(path);
        ChildProcess reader({helper, "open", path});
        const bool opened = reader.readLine() == "open";
        const bool busyWhileOpen = platform::FileIsBusy(path);
        reader.closeInput();
        reader.wait();
        const bool freeAfterwards = !platform::FileIsBusy(path);
        ::_exit(freeAtFirst && opened && busyWhileOpen && freeAfterwards ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The owner gets no lease while another process has the file open, even when that process runs as
// another user (a backup or an indexer as root) whose open files the owner's scan cannot see.
TEST_F(FileIsBusyTest, ARefusedLeaseIsBusyEvenWhenTheScanCannotSeeTheHolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hold a file of another user";
    ::chmod(folder.path().c_str(), 0755);
    ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0);
    ::chmod(path.c_str(), 0600);
    ChildProcess rootReader({PVX_PROCESS_HELPER, "open", path});
    ASSERT_EQ(rootReader.readLine(), "open");
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(Nobody) != 0) ::_exit(3);
        if (platform::OtherProcessHasOpen(path)) ::_exit(2); // the case needs a holder out of sight
        ::_exit(platform::FileIsBusy(path) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported free; 2: the scan saw root's process";
    rootReader.closeInput();
    EXPECT_EQ(rootReader.wait(), 0);
}

} // namespace
