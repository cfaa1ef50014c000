#pragma once
// The background color of a widget as a TColor. The value is kept beside the widget, so a system
// color reads back as itself and not as the RGB value that it has at present.
#include "platform/core/tcolor.h"

class QWidget;

namespace platform {

// Item views and text controls paint their content in the base role, other widgets their window.
void SetWidgetColor(QWidget& widget, TColor color);

// The color last set on the widget; clWindow for a widget that never had one.
TColor WidgetColor(const QWidget& widget);

} // namespace platform
