#include "platform/widgets/outer_bounds.h"

#include "platform/widgets/handler_guard.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

QMargins frameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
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

OuterBoundsKeeper::OuterBoundsKeeper(QWidget& window)
    : QObject(&window), window_(window), knownFrame_(frameOf(window)),
      outerPosition_(window.frameGeometry().topLeft()) {
    window.installEventFilter(this);
}

void OuterBoundsKeeper::setBounds(const QRect& bounds) {
    outerPosition_ = bounds.topLeft();
    // A top-level window's position is its frame's; its size is the client area's.
    window_.move(bounds.topLeft());
    window_.resize(clientSizeFor(bounds.size(), frameOf(window_)));
}

bool OuterBoundsKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        Guarded([this] { keepOuterBounds(); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void OuterBoundsKeeper::keepOuterBounds() {
    const QMargins frame = frameOf(window_);
    // While the window manager reparents the window, the toolkit may see a frame that is no frame.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return;
    if (frame == knownFrame_) {
        outerPosition_ = window_.frameGeometry().topLeft();
        return;
    }
    // The window manager may also have placed the new frame elsewhere, or the toolkit may still
    // have the client's position from before the frame: the frame goes where it was.
    const QSize outer = window_.size().grownBy(knownFrame_);
    knownFrame_ = frame;
    window_.setGeometry(
        QRect(outerPosition_ + QPoint(frame.left(), frame.top()), clientSizeFor(outer, frame)));
}

} // namespace platform
