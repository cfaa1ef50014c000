/*
 * Holds one pump pointer for the whole process; while it is null, ProcessMessages sleeps, so waits
 * can call it in either case.
 */
#include "platform/core/process_messages.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
MessagePump currentPump = nullptr;
}

void ProcessMessages() {
    if (currentPump)
        currentPump();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool HasMessagePump() {
    return currentPump != nullptr;
}

void SetMessagePump(MessagePump pump) {
    currentPump = pump;
}

} // namespace platform
