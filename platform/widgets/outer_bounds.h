#pragma once
// A window's outer bounds: left, top, width and height of its frame, as the system's settings keep
// them. What is read can be set back unchanged, with a window manager's frame or without one.
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace platform {

QRect OuterBounds(const QWidget& window);

// Sets a window's outer bounds and keeps them when its frame changes (the window manager frames
// the window after it is first shown, or again after it is recreated): the client area gives way
// instead. Changes that the user makes to the size and the position are left alone.
class OuterBoundsKeeper : public QObject {
    Q_OBJECT
  public:
    explicit OuterBoundsKeeper(QWidget& window);

    // Places the window so that its frame has these bounds; while the frame is unknown, as soon
    // as it is known.
    void setBounds(const QRect& bounds);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void keepOuterBounds();

    QWidget& window_;
    QMargins knownFrame_;
    // Where the frame was last seen while the frame stayed the same.
    QPoint outerPosition_;
};

} // namespace platform
