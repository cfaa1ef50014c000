#pragma once
// TColor at the toolkit's edge. System colors come from the application palette.
#include "platform/core/tcolor.h"

#include <QColor>

namespace platform {

// A system color index outside the known list gives black.
QColor ToQColor(TColor color);

// A plain TColor of the color's RGB value.
TColor FromQColor(const QColor& color);

} // namespace platform
