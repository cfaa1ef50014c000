#pragma once
// Handling of pending window messages inside the system's waits. Until a window toolkit installs
// its pump (the display instance does), a call sleeps 1 ms so that a wait does not burn a core.
namespace platform {

using MessagePump = void (*)();

void ProcessMessages();

// True while a toolkit's pump is installed, so that a wait must keep handling messages.
bool HasMessagePump();

// nullptr restores the 1 ms sleep.
void SetMessagePump(MessagePump pump);

} // namespace platform
