#include "platform/widgets/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

qint64 areaOf(const QRect& rect) {
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// The screen that shows the larger part of the bounds; nullptr when none shows any.
const QScreen* screenShowingMostOf(const QRect& bounds) {
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qint64 area = areaOf(screen->geometry() & bounds);
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// Shrunk where larger than the area, then moved the least distance that puts it inside.
QRect fitInto(const QRect& bounds, const QRect& area) {
    const QSize size = bounds.size().boundedTo(area.size());
    const int left = std::clamp(bounds.left(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(bounds.top(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(left, top), size};
}

} // namespace

QRect PlaceOnScreens(const QRect& outer) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return outer;
    for (const QScreen* screen : screens)
        if (screen->geometry().contains(outer)) return outer;
    if (const QScreen* screen = screenShowingMostOf(outer))
        return fitInto(outer, screen->availableGeometry());
    QRect desktop;
    for (const QScreen* screen : screens)
        desktop |= screen->geometry();
    // A window larger than every screen together would only cost memory for what nobody sees.
    QRect placed(outer.topLeft(), outer.size().boundedTo(desktop.size()));
    placed.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    return placed;
}

} // namespace platform
