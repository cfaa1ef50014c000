#pragma once
// The color picker component's value: the color that it starts from and, after a pick, the plain
// RGB color picked.
#include "platform/core/tcolor.h"

class QWidget;

namespace platform {

struct ColorPicker {
    TColor color = clBlack;

    // Shows the picker modal over parent, starting from color; a system color is shown as its
    // present RGB value. True when the user confirmed: color is then the plain RGB color picked;
    // otherwise it is the color shown.
    // Timers and the rest of the event loop go on while it is open.
    bool Execute(QWidget& parent);
};

} // namespace platform
