// Emptying the spool at closing: in a process of its own whose limits the test sets (a window
// closed over a full spool must not run out of anything on the way), and a big spool deleted in
// slices with the spool lock held throughout.
#include "app/spool/lock_names.h"
#include "app/spool/spool_cleanup.h"
#include "app/spool/spool_files.h"
#include "platform/core/inout_error.h"
#include "platform/core/named_mutex.h"
#include "tests/platform/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Empties the spool of folder in a child process whose soft limit of open descriptors is
// descriptors; gives what it reports: "emptied N" with the counter read, or the error.
std::string emptySpoolInChild(const std::string& folder, rlim_t descriptors) {
    int report[2];
    if (::pipe(report) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = descriptors;
        std::string text;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            text = "the limit could not be set";
        } else {
            try {
                std::int32_t counter = 0;
                EmptySpool(folder, counter);
                text = "emptied " + std::to_string(counter);
            } catch (const platform::InOutError& error) {
                text = error.reason() + " (" + std::to_string(error.code()) + "): " + error.path();
            }
        }
        const ssize_t written = ::write(report[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(report[1]);
    std::string text;
    char chunk[512];
    for (ssize_t n; (n = ::read(report[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child ended abnormally: " + text;
}

TEST(EmptySpool, OfAThousandMessagesNeedsNoMoreOpenFilesThanOfOne) {
    constexpr int Messages = 1000;
    TempFolder folder;
    for (int n = 1; n <= Messages; ++n)
        WriteBytes(MessageFilePath(folder.path(), n), "-1\r\nFrom: a@example.org\r\n\r\nbody\r\n");
    WriteBytes(CounterFilePath(folder.path()), std::to_string(Messages) + "\r\n");

    // Far fewer descriptors than messages, as under a low "ulimit -n".
    EXPECT_EQ(emptySpoolInChild(folder.path(), 64), "emptied " + std::to_string(Messages));
    int left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left += entry.path().filename().string().starts_with("email");
    EXPECT_EQ(left, 0) << "message files left behind";
    EXPECT_FALSE(std::filesystem::exists(CounterFilePath(folder.path())));
}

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
    EXPECT_FALSE(std::filesystem::exists(CounterFilePath(folder.path())));
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 1, INT32_MAX), std::vector<std::int32_t>{Messages + 1})
        << "only the file above the counter stays";
    EXPECT_TRUE(platform::NamedMutex::tryCreate(LockFilePath(folder.path(), SpoolLockName)).has_value())
        << "lock released";
}

} // namespace
