#pragma once
// The clean-up of the spool when a window closes. Raises platform::InOutError at the failing step
// and leaves the spool so that the next clean-up goes on from the state it is in; the spool lock
// is released on every way out, so no other process waits for ever. Costs in proportion to the
// message files present, whatever the counter says; files are deleted in the order in which the
// folder stores them, and betweenSlices is called every few milliseconds of deleting, with the
// lock held, so that a window can paint and answer meanwhile.
#include "platform/core/busy_wait.h"
#include "platform/core/inout_error.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

// The error of a counter that cannot be read (a failing look or read, a word that is no number, a
// negative number (ERANGE), a file that stays busy): the window shows it once and may then close
// without the clean-up.
class UnreadableCounter : public platform::InOutError {
  public:
    explicit UnreadableCounter(const platform::InOutError& error) : InOutError(error) {}
};

// A run without arguments: takes the spool lock; waits while another process holds "msgno.txt"
// open (handling window messages, at most limit); reads the counter into counter (0 before that); deletes
// every message file numbered 1 to the counter, then the counter file. Files above the counter stay.
void EmptySpool(
    const std::string& folder, std::int32_t& counter,
    std::chrono::milliseconds limit = platform::BusyWaitLimit,
    const std::function<void()>& betweenSlices = [] {});

// The display instance: as EmptySpool, but deletes only the files of the numbers in shown (those
// that got a row), erasing each number from shown once its file is gone, and keeps the files of
// every other number up to the counter, renumbered from 1 in their order, with the counter
// written to match; with nothing kept the counter file goes. A counter below lastShownNumber
// means that another window emptied the spool since the last poll: nothing shown is left in it,
// so shown is cleared and every file is kept.
void CloseSpool(
    const std::string& folder, std::set<std::int32_t>& shown, std::int32_t lastShownNumber,
    std::int32_t& counter, std::chrono::milliseconds limit = platform::BusyWaitLimit,
    const std::function<void()>& betweenSlices = [] {});
