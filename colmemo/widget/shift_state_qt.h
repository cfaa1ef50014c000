#pragma once
// The toolkit's input events in the terms of the memo's handlers.
#include "colmemo/widget/shift_state.h"

#include <Qt>

namespace colmemo {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

// The key code of a toolkit key; 0 for a key that has none (such a key cannot be swallowed).
int KeyCodeOf(int qtKey);

// Left, right or middle; other buttons have no TMouseButton and give false.
bool MouseButtonOf(Qt::MouseButton button, TMouseButton& result);

} // namespace colmemo
