#include "app/spool/spool_cleanup.h"

#include "app/spool/slice_clock.h"
#include "app/spool/spool_files.h"
#include "app/spool/spool_lock.h"
#include "platform/core/files.h"

#include <algorithm>
#include <vector>

namespace {

std::int32_t readCounterToClose(const std::string& folder, std::chrono::milliseconds limit) {
    const std::string counterFile = CounterFilePath(folder);
    try {
        if (platform::KindOf(counterFile) == platform::FileKind::Missing) return 0;
        WaitUntilNotBusy(counterFile, limit);
        return ReadCounter(folder);
    } catch (const platform::InOutError& error) {
        throw UnreadableCounter(error);
    }
}

void deleteMessage(const std::string& folder, std::int32_t n) {
    const std::string path = MessageFilePath(folder, n);
    platform::OpenAndClose(path);
    platform::DeleteFile(path);
}

// The counter goes last: a clean-up that fails before it leaves a counter that still covers every
// file, so the next one finds them all.
void writeCounterFor(const std::string& folder, std::int32_t kept) {
    if (kept > 0)
        WriteCounter(folder, kept);
    else if (platform::KindOf(CounterFilePath(folder)) != platform::FileKind::Missing)
        platform::DeleteFile(CounterFilePath(folder));
}

} // namespace

void EmptySpool(const std::string& folder, std::int32_t& counter, std::chrono::milliseconds limit,
                const std::function<void()>& betweenSlices) {
    SpoolLock lock = TakeSpoolLock(folder);
    counter = 0;
    counter = readCounterToClose(folder, limit);
    SliceClock slices(betweenSlices);
    for (const std::int32_t n : StoredMessageNumbers(folder, 1, counter, betweenSlices)) {
        deleteMessage(folder, n);
        slices.tick();
    }
    writeCounterFor(folder, 0);
    ReleaseSpoolLock(lock);
}

void CloseSpool(const std::string& folder, std::set<std::int32_t>& shown, std::int32_t lastShownNumber,
                std::int32_t& counter, std::chrono::milliseconds limit,
                const std::function<void()>& betweenSlices) {
    SpoolLock lock = TakeSpoolLock(folder);
    counter = 0;
    counter = readCounterToClose(folder, limit);
    if (counter < lastShownNumber) shown.clear();
    std::vector<std::int32_t> kept;
    SliceClock slices(betweenSlices);
    for (const std::int32_t n : StoredMessageNumbers(folder, 1, counter, betweenSlices)) {
        if (shown.count(n) == 0) {
            kept.push_back(n);
            continue;
        }
        deleteMessage(folder, n);
        shown.erase(n);
        slices.tick();
    }
    // Every shown file is gone now: from here on the numbers name other messages.
    shown.clear();
    std::sort(kept.begin(), kept.end());
    // In ascending order each file moves down into a number that is free by then.
    std::int32_t next = 0;
    for (const std::int32_t n : kept) {
        ++next;
        if (n != next) platform::MoveFile(MessageFilePath(folder, n), MessageFilePath(folder, next));
    }
    writeCounterFor(folder, next);
    ReleaseSpoolLock(lock);
}
