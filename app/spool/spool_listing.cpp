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
    const std::int32_t last = position.messageCount;
    if (last <= position.lastShownNumber) return Listing::Complete;
    std::size_t filesListed = 0;
    // Lists n when it has a file; true when the slice ends with it.
    auto listNumber = [&](std::int32_t n) {
        position.lastShownNumber = n;
        const std::optional<MessageHeaders> headers = ReadSpooledMessageHeaders(folder, n, scan);
        if (!headers) return false;
        list(n, *headers);
        ++filesListed;
        return filesListed == slice.messages ||
               (filesListed >= slice.fewest && Clock::now() - start >= slice.time);
    };
    // Each number is tried as it comes, so a slice reads only the files it lists.
    const std::int32_t first = position.lastShownNumber + 1;
    const std::int32_t lookedUpTo = LastLookedUpNumber(folder, first, last);
    for (std::int64_t n = first; n <= lookedUpTo; ++n)
        if (listNumber(static_cast<std::int32_t>(n)) && n < last) return Listing::MoreToList;
    if (lookedUpTo < last)
        for (const std::int32_t n :
             ScannedMessageNumbers(folder, lookedUpTo + 1, last, slice.messages - filesListed))
            if (listNumber(n) && n < last) return Listing::MoreToList;
    position.lastShownNumber = last;
    return Listing::Complete;
}
