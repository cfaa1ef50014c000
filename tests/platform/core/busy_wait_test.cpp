// The wait on a file that another process has open: it ends when the file is let go, and it
// gives up with an error naming the file when the file stays busy past the limit.
#include "platform/core/busy_wait.h"
#include "platform/core/inout_error.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class WaitWhileFileIsBusyTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(path, "[Language]\r\n"); }

    TempFolder folder;
    std::string path = folder.file("Plovix.lng");
};

TEST_F(WaitWhileFileIsBusyTest, EndsWhenTheOtherProcessLetsTheFileGo) {
    ChildProcess reader({PVX_PROCESS_HELPER, "open", path});
    ASSERT_EQ(reader.readLine(), "open");
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reader.closeInput();
    });
    EXPECT_NO_THROW(platform::WaitWhileFileIsBusy(path));
    letGo.join();
    EXPECT_EQ(reader.wait(), 0);
}

TEST_F(WaitWhileFileIsBusyTest, GivesUpWithTheFileNamedWhenItStaysBusy) {
    ChildProcess reader({PVX_PROCESS_HELPER, "open", path});
    ASSERT_EQ(reader.readLine(), "open");
    try {
        platform::WaitWhileFileIsBusy(path, std::chrono::milliseconds(300));
        FAIL() << "the wait ended while the file was busy";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.code(), EBUSY);
        EXPECT_EQ(error.path(), path);
    }
    EXPECT_TRUE(reader.running());
}

} // namespace
