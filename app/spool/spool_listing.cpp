#include "app/spool/spool_listing.h"

#include "app/spool/spool_files.h"
#include "app/spool/spool_lock.h"

void ListNewMessages(const std::string& folder, ListingPosition position, const ListMessage& list,
                     const SpoolEmptied& emptied, const HeaderScan& scan) {
    RemoveAbandonedTemporaryFiles(folder);
    SpoolLock lock = TakeSpoolLock(folder);
    position.messageCount = 0;
    position.messageCount = ReadCounter(folder);
    // The counter never falls in one spool's numbering: only a clean-up restarts it.
    if (position.messageCount < position.lastShownNumber) {
        emptied();
        position.lastShownNumber = 0;
    }
    if (position.messageCount <= position.lastShownNumber) return;
    for (const std::int32_t n :
         SpooledMessageNumbers(folder, position.lastShownNumber + 1, position.messageCount)) {
        position.lastShownNumber = n;
        const std::optional<MessageHeaders> headers = ReadSpooledMessageHeaders(folder, n, scan);
        if (!headers) continue;
        list(n, *headers);
    }
    position.lastShownNumber = position.messageCount;
}
