#pragma once
// Emptying the spool when the window closes. Raises platform::InOutError at the failing step;
// the spool lock is released on every way out, so no other process waits for ever.
#include "platform/core/busy_wait.h"

#include <chrono>
#include <cstdint>
#include <string>

// Takes the spool lock; waits while another process holds "msgno.txt" open (handling window
// messages, at most limit); reads the counter into counter (0 before that) and deletes the counter file;
// deletes every message file numbered 1 to the counter that exists; releases the lock. Costs in
// proportion to the message files present, whatever the counter says.
void EmptySpool(const std::string& folder, std::int32_t& counter,
                std::chrono::milliseconds limit = platform::BusyWaitLimit);
