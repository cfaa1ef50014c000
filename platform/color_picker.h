#pragma once
// The color picker component: holds the color that it starts from and, once the user confirms,
// the picked plain RGB color.
#include "platform/tcolor.h"

class QWidget;

namespace platform {

class ColorPicker {
  public:
    TColor color = clBlack;

    // Shows the modal picker starting at color (a system color as its present RGB value). True
    // when the user confirmed; color then holds the pick. On cancel nothing changes.
    bool execute(QWidget* parent);
};

} // namespace platform
