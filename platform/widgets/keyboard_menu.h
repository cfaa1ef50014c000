#pragma once
// The keyboard's way to a window's context menu: Shift+F10 and the Menu key open it at the widget
// that has the focus (at its current row in a list), with its first item active, so that the
// arrow keys and Return go on from there, and a screen reader speaks that item.
#include <QObject>

class QMenu;
class QWidget;

namespace platform {

class KeyboardMenu : public QObject {
    Q_OBJECT
  public:
    KeyboardMenu(QWidget& window, QMenu& menu);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open();

    QWidget& window_;
    QMenu& menu_;
};

} // namespace platform
