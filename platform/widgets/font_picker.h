#pragma once
// The font picker component's values: the font that it starts from, whether it offers the effects
// (underline, strikeout, color) and the size limits in points, 0 meaning none.
#include "platform/widgets/font_record.h"

class QWidget;

namespace platform {

struct FontPicker {
    FontRecord font;
    bool showEffects = true;
    int minSize = 0;
    int maxSize = 0;

    // Shows the picker modal over parent, starting from font: face, style, size, the effects
    // and the character set. True when the user confirmed: font is then the one picked, its size
    // within the limits that are set; otherwise font stays as it was. Timers and the rest of the
    // event loop go on while it is open.
    bool Execute(QWidget& parent);
};

} // namespace platform
