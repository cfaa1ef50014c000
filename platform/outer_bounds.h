#pragma once
// A window's outer bounds: left, top, width and height of its frame, as the system's settings keep
// them. What is read can be set back unchanged, with a window manager's frame or without one.
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace platform {

QRect OuterBounds(const QWidget& window);

// Places the window so that its frame has these bounds. Before the window manager has framed the
// window the frame is unknown; OuterBoundsKeeper then keeps the outer size once it is known.
void SetOuterBounds(QWidget& window, const QRect& bounds);

// Keeps a window's outer size when its frame changes (the window manager frames it after it is
// first shown, or again after the window is recreated), so the client area gives way instead.
// Changes that the user makes to the size are left alone.
class OuterBoundsKeeper : public QObject {
    Q_OBJECT
  public:
    explicit OuterBoundsKeeper(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    QMargins knownFrame_;
};

} // namespace platform
