#pragma once
// The moment a window is first on the screen: the window system (and a window manager, where one
// runs) has mapped it, so what follows no longer races with the mapping.
#include <functional>

class QWidget;

namespace platform {

// Calls done once, from the event loop, after the window's first expose following this call.
// Never fails; a window that is never shown never calls.
void CallWhenFirstExposed(QWidget& window, std::function<void()> done);

} // namespace platform
