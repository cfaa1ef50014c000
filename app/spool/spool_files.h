#pragma once
// The files of the message spool in the program folder: the counter "msgno.txt" and the message
// files email<N>.msg. Read and write them only while holding the spool lock (spool_lock.h).
// Every failing file operation raises platform::InOutError (106 for a counter that is no number).
#include "platform/core/busy_wait.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The counter's file name, which the poll's change watch also follows.
inline constexpr std::string_view CounterFileName = "msgno.txt";

// folder + "/msgno.txt".
std::string CounterFilePath(const std::string& folder);

// folder + "/email" + n + ".msg".
std::string MessageFilePath(const std::string& folder, std::int32_t n);

// folder + "/tmp", made when missing: the spool's writers keep their temporary files there, so
// that finding those of killed writers reads a small folder, not the whole spool.
std::string TemporaryFolderOf(const std::string& folder);

// The numbers from first to last, ascending, that have a message file name in the folder; only the
// lowest `most` of them when there are more. Costs in proportion to the smaller of the range and
// the folder: numbers are looked up one by one as far as the folder's size could hold files (a
// poll of a few new messages must not read a folder of thousands), and the rest of a range that
// is larger than that is found by a scan of the folder's entries (a counter far ahead of the files
// another hand wrote must not make a poll or a clean-up try every number).
std::vector<std::int32_t> SpooledMessageNumbers(const std::string& folder, std::int32_t first,
                                                std::int32_t last,
                                                std::size_t most = std::numeric_limits<std::size_t>::max());

// The last number of first to last that a listing looks up one by one: as far as the folder's
// size could hold files. The numbers above it are found by ScannedMessageNumbers.
std::int32_t LastLookedUpNumber(const std::string& folder, std::int32_t first, std::int32_t last);

// SpooledMessageNumbers found by a scan of the folder's entries only.
std::vector<std::int32_t> ScannedMessageNumbers(const std::string& folder, std::int32_t first,
                                                std::int32_t last,
                                                std::size_t most = std::numeric_limits<std::size_t>::max());

// The SpooledMessageNumbers, all of them, in the order in which the folder stores them, where a
// scan finds them (any range but a few numbers of a big folder): deleting many files costs least
// in that order. A scan calls betweenSlices every few milliseconds.
std::vector<std::int32_t> StoredMessageNumbers(
    const std::string& folder, std::int32_t first, std::int32_t last,
    const std::function<void()>& betweenSlices = [] {});

// The first whole number of the counter file; 0, touching nothing, when there is none (ENOENT).
// A counter that is no regular file (a folder, a FIFO), that cannot be examined, or that is
// negative raises InOutError without waiting.
std::int32_t ReadCounter(const std::string& folder);

// Replaces the counter file whole with the number and CR LF.
void WriteCounter(const std::string& folder, std::int32_t value);

// Writes the message file target (in a program folder): the icon number as its first line, then
// every line of the source file by the text-file rules, each ending in CR LF, copied in pieces
// whatever its size. The file appears whole or not at all.
void SpoolMessage(const std::string& source, std::int32_t iconNumber, const std::string& target);

// Deletes the temporary files of spool writers that were killed midway: those whose lock is free.
// Needs no spool lock. Never fails: what it cannot delete stays for the next time.
void RemoveAbandonedTemporaryFiles(const std::string& folder);

// Handles pending window messages until no other process holds the file open; raises InOutError
// naming the file when it is still busy after limit.
void WaitUntilNotBusy(const std::string& path, std::chrono::milliseconds limit = platform::BusyWaitLimit);
