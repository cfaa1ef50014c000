#pragma once
// A window shown without taking the keyboard gets it when the user clicks into it, with or
// without a window manager (without one, nobody else hands the keyboard over).
class QWidget;

namespace platform {

// From now on a mouse press anywhere in window makes it the active window; lasts as long as it.
void ActivateOnClick(QWidget& window);

} // namespace platform
