#include "app/spool/spool_listing.h"

#include "app/spool/spool_files.h"
#include "app/spool/spool_lock.h"

Listing ListNewMessages(const std::string& folder, ListingPosition position, const ListMessage& list,
                        const SpoolEmptied& emptied, const ListingSlice& slice, const HeaderScan& scan) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    RemoveAbandonedTemporaryFiles(folder);
    SpoolLock lock = TakeSpoolLock(folder);
    position.messageCount = 0;
    position.messageCount = ReadCounter(folder);
    // The counter never falls in one spool's numbering: only a clean-up restarts it.
    if (position.messageCount < position.lastShownNumber) {
        emptied();
        position.lastShownNumber = 0;
    }
    if (position.messageCount <= position.lastShownNumber) return Listing::Complete;
    const std::vector<std::int32_t> numbers =
        SpooledMessageNumbers(folder, position.lastShownNumber + 1, position.messageCount, slice.messages);
    for (const std::int32_t n : numbers) {
        position.lastShownNumber = n;
        const std::optional<MessageHeaders> headers = ReadSpooledMessageHeaders(folder, n, scan);
        if (headers) list(n, *headers);
        if (n != numbers.back() && Clock::now() - start >= slice.time) return Listing::MoreToList;
    }
    // All the slice's numbers: the files beyond them, if any, are the next slice's.
    if (numbers.size() == slice.messages && position.lastShownNumber < position.messageCount)
        return Listing::MoreToList;
    position.lastShownNumber = position.messageCount;
    return Listing::Complete;
}
