#include "platform/widgets/window_stacking.h"

#include <QWidget>
#include <QWindow>

namespace platform {

bool StaysOnTop(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void SetStaysOnTop(QWidget& window, bool onTop) {
    if (StaysOnTop(window) == onTop) return;
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    QWindow* handle = window.windowHandle();
    if (!handle) {
        window.setWindowFlags(flags);
        return;
    }
    // Setting the widget's flags would destroy the window and make a new one, which the window
    // manager frames and places anew; the window's own flags change its state in place.
    window.overrideWindowFlags(flags);
    handle->setFlags(flags);
}

} // namespace platform
