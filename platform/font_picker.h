#pragma once
// The font picker component's values: the font that it starts from, whether it offers the effects
// (underline, strikeout, color) and the size limits in points, 0 meaning none.
#include "platform/font_record.h"

namespace platform {

struct FontPicker {
    FontRecord font;
    bool showEffects = true;
    int minSize = 0;
    int maxSize = 0;
};

} // namespace platform
