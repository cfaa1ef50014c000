#pragma once
// Where a window may come up, in the logical pixels of its frame. Bounds wholly on a screen stand
// as stored. Bounds partly off the screen that shows the larger part of them move onto that
// screen's available area, shrunk only where they are larger than it, so that the frame, title
// bar included, can be reached. Bounds wholly off every screen (written with a screen that is
// gone) come back centred on the primary screen at the stored size. Never fails.
#include <QRect>

namespace platform {

QRect PlaceOnScreens(const QRect& outer);

// Stored bounds and where they were placed: what goes back into the settings is what was stored
// as long as the window stands where the placement put it, so that one start on a smaller screen
// or at a larger scale never overwrites the size that the user left.
class PlacedBounds {
  public:
    PlacedBounds() = default;
    explicit PlacedBounds(const QRect& stored) : stored_(stored), placed_(PlaceOnScreens(stored)) {}

    const QRect& placed() const { return placed_; }
    // The bounds to write back for a window whose bounds are now current.
    QRect toStore(const QRect& current) const { return current == placed_ ? stored_ : current; }

  private:
    QRect stored_;
    QRect placed_;
};

} // namespace platform
