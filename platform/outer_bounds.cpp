/*
 * Converts between a window's outer rectangle and its client size by way of the frame's four
 * margins. The keeper filters the window's own events, compares the present margins with the last
 * known ones, and resizes the client area when they differ.
 */
#include "platform/outer_bounds.h"

#include "platform/handler_guard.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

QMargins frameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // QRect's right and bottom lie one less than left plus width and top plus height, but the
    // differences cancel that out.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QSize clientSizeFor(const QSize& outer, const QMargins& frame) {
    return {outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom()};
}

} // namespace

QRect OuterBounds(const QWidget& window) {
    return window.frameGeometry();
}

void SetOuterBounds(QWidget& window, const QRect& bounds) {
    // A top-level window's position is its frame's; its size is the client area's.
    window.move(bounds.topLeft());
    window.resize(clientSizeFor(bounds.size(), frameOf(window)));
}

OuterBoundsKeeper::OuterBoundsKeeper(QWidget& window)
    : QObject(&window), window_(window), knownFrame_(frameOf(window)) {
    window.installEventFilter(this);
}

bool OuterBoundsKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        Guarded([&] {
            const QMargins frame = frameOf(window_);
            // A resize by the user leaves the margins equal and ends here.
            if (frame == knownFrame_) return;
            // With no frame known and a 400x300 client, outer is 400x300; margins of 4, 24, 4, 4
            // then give a 392x272 client.
            const QSize outer = window_.size().grownBy(knownFrame_);
            // Stored before the resize, whose own Resize event comes back through this filter and
            // must find the margins equal.
            knownFrame_ = frame;
            window_.resize(clientSizeFor(outer, frame));
        });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
