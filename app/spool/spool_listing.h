#pragma once
// The new-mail poll's reading of the spool, without the window: which messages are new since the
// last poll and what their rows show. Raises platform::InOutError at the failing step; the spool
// lock is released on every way out.
#include "app/spool/message_headers.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

// Where the poll stands in the spool's numbering.
struct ListingPosition {
    // The counter as the last poll read it (0 while it is being read).
    std::int32_t& messageCount;
    // The highest number handled: listed, or found without a file, or found unreadable.
    std::int32_t& lastShownNumber;
};

// Called once per new message, in number order, while the spool lock is held.
using ListMessage = std::function<void(std::int32_t number, const MessageHeaders& headers)>;

// How much one poll lists at most: a spool of many new messages is listed in slices, between
// which the window paints and answers. A slice ends after this many message files, or after the
// first message that ends past the time once it has listed the fewest: a machine so loaded that
// the time runs out at once still lists a screenful in one go.
struct ListingSlice {
    std::size_t messages = std::numeric_limits<std::size_t>::max();
    std::chrono::steady_clock::duration time = std::chrono::steady_clock::duration::max();
    std::size_t fewest = 0;
};

enum class Listing { Complete, MoreToList };

// Called when the counter lies below the last shown number (no counter reads as 0): another window
// emptied the spool since the last poll, and nothing listed is in it any more.
using SpoolEmptied = std::function<void()>;

// Removes abandoned temporary files, takes the spool lock and reads the counter into
// position.messageCount. When it lies below position.lastShownNumber, calls emptied and lists
// the refilled spool from 1. When it lies above position.lastShownNumber, calls list for each
// message file numbered between them with its headers as scan reads them, then leaves
// lastShownNumber at the counter. A number counts as handled once it is read, so that a file that
// cannot be read is reported once and the messages listed before it are never listed twice;
// numbers without a file are handled without a look. When the slice ends first, lastShownNumber
// stays at the last message listed and the result is MoreToList: the next poll goes on from
// there, exactly as if this one had listed further.
Listing ListNewMessages(const std::string& folder, ListingPosition position, const ListMessage& list,
                        const SpoolEmptied& emptied, const ListingSlice& slice = {},
                        const HeaderScan& scan = ReadMessageHeaders);
