#pragma once
// The message pump of the window toolkit, for platform::SetMessagePump: handles the pending
// messages, waiting up to about 1 ms for one to come, so that a wait keeps the window responsive
// without burning a core. Needs the toolkit's application object.
namespace platform {

void HandleToolkitMessages();

} // namespace platform
