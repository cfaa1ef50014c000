#pragma once
// A top-level window staying on top of normal windows, or stacked normally.
class QWidget;

namespace platform {

bool StaysOnTop(const QWidget& window);

// A window that exists in the window system keeps it: the window manager is told of the new
// stacking, so the window keeps its frame, its place and its size and is not shown anew.
void SetStaysOnTop(QWidget& window, bool onTop);

} // namespace platform
