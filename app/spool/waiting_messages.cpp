/*
 * Reads the counter first and then collects the message files numbered up to it; a counter of 0
 * leaves the list empty without looking for files.
 */
#include "app/spool/waiting_messages.h"

#include "app/spool/spool_files.h"

WaitingMessages LookAtWaitingMessages(const std::string& folder) {
    WaitingMessages waiting;
    waiting.counter = ReadCounter(folder);
    if (waiting.counter > 0) waiting.numbers = SpooledMessageNumbers(folder, 1, waiting.counter);
    return waiting;
}
