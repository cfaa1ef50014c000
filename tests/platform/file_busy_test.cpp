// FileIsBusy against another process that holds the file open, and on files it must not wait for.
#include "platform/file_busy.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every test starts with a fresh msgno.txt of three bytes, so a case that expects false really has
// an existing, readable file that nobody holds open.
class FileIsBusyTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(path, "3\r\n"); }

    TempFolder folder;
    // Built from folder, so folder has to stay declared above it: members are initialized in the
    // order of declaration.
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
    // The helper prints this line after its open has succeeded, so the checks below cannot run
    // before the file is held.
    ASSERT_EQ(reader.readLine(), "open");
    EXPECT_TRUE(platform::FileIsBusy(path));
    EXPECT_TRUE(platform::OtherProcessHasOpen(path));
    EXPECT_TRUE(reader.running()) << "our test must not disturb the other process";
    // The end of input lets the helper close the file and exit. Waiting for its exit code comes
    // first, because until then the two last checks could still find the file open.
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
    // mkdtemp makes a folder with mode 0700, so without the 0755 above another user could not even
    // reach the file. The child reports through its exit code: 0 when check gave false, 1 when it
    // gave true, 2 when the file's permissions are not as the test needs them, 3 when changing the
    // user failed.
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit leaves without the exit handlers and buffered output that the child copied from
        // the test program.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
        if (::access(file.c_str(), R_OK) != 0 || ::access(file.c_str(), W_OK) == 0) ::_exit(2);
        ::_exit(check(file) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which equals none of the exit codes and so fails the
    // caller's comparison with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileIsBusyTest, FalseForAFileThatMayNotBeOpenedForWriting) {
    EXPECT_EQ(inProcessThatMayNotWrite(folder.path(), path, platform::FileIsBusy), 0);
}

} // namespace
