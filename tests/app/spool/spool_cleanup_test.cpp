// Emptying the spool at the close: what goes, what stays, and a big spool deleted in slices with
// the spool lock held throughout.
#include "app/spool/lock_names.h"
#include "app/spool/spool_cleanup.h"
#include "app/spool/spool_files.h"
#include "platform/core/named_mutex.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(EmptySpool, ABigSpoolGoesInSlicesWithTheLockHeldBetweenThem) {
    constexpr int Messages = 20000;
    TempFolder folder;
    for (int n = 1; n <= Messages + 1; ++n)
        WriteBytes(MessageFilePath(folder.path(), n), "-1\r\nFrom: a\r\n\r\nbody\r\n");
    WriteCounter(folder.path(), Messages);
    int slices = 0;
    bool lockFree = false;
    std::int32_t counter = -1;
    EmptySpool(folder.path(), counter, platform::BusyWaitLimit, [&] {
        ++slices;
        lockFree = lockFree ||
                   platform::NamedMutex::tryCreate(LockFilePath(folder.path(), SpoolLockName)).has_value();
    });
    EXPECT_EQ(counter, Messages);
    EXPECT_GT(slices, 0) << "20000 deletions in one go";
    EXPECT_FALSE(lockFree) << "another process could take the spool between two slices";
    EXPECT_FALSE(fs::exists(CounterFilePath(folder.path())));
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 1, INT32_MAX), std::vector<std::int32_t>{Messages + 1})
        << "only the file above the counter stays";
    EXPECT_TRUE(platform::NamedMutex::tryCreate(LockFilePath(folder.path(), SpoolLockName)).has_value())
        << "lock released";
}

} // namespace
