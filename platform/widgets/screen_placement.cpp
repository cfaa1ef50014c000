#include "platform/widgets/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

QRect PlaceOnScreens(const QRect& outer) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return outer;
    QRect desktop;
    for (const QScreen* screen : screens)
        desktop |= screen->geometry();
    // A window larger than every screen together would only cost memory for what nobody sees.
    QRect placed(outer.topLeft(), outer.size().boundedTo(desktop.size()));
    for (const QScreen* screen : screens)
        if (screen->geometry().intersects(placed)) return placed;
    placed.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    return placed;
}

} // namespace platform
