#pragma once
// The color picker component's value: the color that it starts from and, after a pick, the plain
// RGB color picked.
#include "platform/tcolor.h"

namespace platform {

struct ColorPicker {
    TColor color = clBlack;
};

} // namespace platform
