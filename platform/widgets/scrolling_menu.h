#pragma once
// A menu taller than the screen in one column that scrolls, instead of columns side by side that
// run past the screen's edge: a long language list stays within reach of the mouse.
class QMenu;

namespace platform {

void MakeMenuScroll(QMenu& menu);

} // namespace platform
