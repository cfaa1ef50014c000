#pragma once
// The messages that wait in the spool: the message files numbered from 1 to the counter. Looked at
// without the spool lock, which nobody may hold up: the counter and every message file are
// replaced whole by their writers. Raises platform::InOutError when the spool cannot be read.
#include <cstdint>
#include <string>
#include <vector>

struct WaitingMessages {
    std::int32_t counter = 0;
    std::vector<std::int32_t> numbers;
};

WaitingMessages LookAtWaitingMessages(const std::string& folder);
