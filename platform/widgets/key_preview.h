#pragma once
// Key preview for a window: every character typed while any of its widgets has the focus goes to
// the handler first, before the widget. The handler may replace the character with a null one,
// which swallows the key; otherwise the key goes on as typed.
#include <QObject>

#include <functional>

class QChar;
class QWidget;

namespace platform {

class KeyPreview : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<void(QChar& key)>;

    KeyPreview(QWidget& window, Handler handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    Handler handler_;
};

} // namespace platform
