#pragma once
// Where a window may come up: stored bounds that some screen shows at least partly stand; bounds
// wholly off every screen (written with a screen that is gone) come back centred on the primary
// screen. Never fails.
#include <QRect>

namespace platform {

// The bounds with the size bounded by what all screens together can show.
QRect PlaceOnScreens(const QRect& outer);

} // namespace platform
