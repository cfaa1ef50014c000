/*
 * Checks that the spool lock keeps others out until it is released or its guard ends, and that a
 * wait for it lasts until the holder lets go, running the message pump if one is set.
 */
#include "app/spool/spool_lock.h"
#include "platform/core/named_mutex.h"
#include "platform/core/process_messages.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

class SpoolLockTest : public ::testing::Test {
  protected:
    // The mutex made here dies with the expression, so asking does not keep the lock. The name has
    // to be the one TakeSpoolLock uses, or the answer says nothing about it.
    bool lockIsFree() {
        return platform::NamedMutex::tryCreate(folder.file("KestrovaPlovixWrite")).has_value();
    }

    TempFolder folder;
};

TEST_F(SpoolLockTest, HeldUntilReleased) {
    SpoolLock lock = TakeSpoolLock(folder.path());
    EXPECT_FALSE(lockIsFree());
    ReleaseSpoolLock(lock);
    EXPECT_TRUE(lockIsFree());
}

TEST_F(SpoolLockTest, AnErrorWhileHoldingItReleasesIt) {
    EXPECT_THROW(
        {
            SpoolLock lock = TakeSpoolLock(folder.path());
            throw std::runtime_error("an I/O error in the middle");
        },
        std::runtime_error);
    EXPECT_TRUE(lockIsFree());
}

std::atomic<int> pumped{0};
void countingPump() {
    ++pumped;
    // Keeps the waiting thread from spinning at full speed.
    std::this_thread::sleep_for(1ms);
}

TEST_F(SpoolLockTest, WaitsHandlingMessagesWhileAnotherProcessHoldsIt) {
    ChildProcess holder({PVX_PROCESS_HELPER, "hold", folder.file("KestrovaPlovixWrite")});
    ASSERT_EQ(holder.readLine(), "held");
    platform::SetMessagePump(countingPump);
    pumped = 0;
    std::atomic<bool> taken{false};
    std::thread taker([&] {
        SpoolLock lock = TakeSpoolLock(folder.path());
        taken = true;
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(taken) << "took the lock that another process holds";
    EXPECT_GT(pumped, 0) << "the wait must keep the window responsive";
    // Has to come before join(): the taker ends only after the holder lets go.
    holder.closeInput();
    taker.join();
    // The pump is global to the process; the test without a window needs it unset.
    platform::SetMessagePump(nullptr);
    EXPECT_TRUE(taken);
}

TEST_F(SpoolLockTest, WithoutAWindowWaitsUntilTheHolderLetsGo) {
    ChildProcess holder({PVX_PROCESS_HELPER, "hold", folder.file("KestrovaPlovixWrite")});
    ASSERT_EQ(holder.readLine(), "held");
    std::atomic<bool> taken{false};
    std::thread taker([&] {
        SpoolLock lock = TakeSpoolLock(folder.path());
        taken = true;
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(taken) << "took the lock that another process holds";
    holder.closeInput();
    taker.join();
    EXPECT_TRUE(taken);
    // The taker's guard ended with its thread's function, before join() returned.
    EXPECT_TRUE(lockIsFree()) << "the guard's end gives the lock up";
}

} // namespace
