#include "platform/widgets/first_expose.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Watches the widget until it has a window of its own, then that window until it is exposed.
class FirstExpose : public QObject {
  public:
    FirstExpose(QWidget& window, std::function<void()> done)
        : QObject(&window), window_(window), done_(std::move(done)) {
        window.installEventFilter(this);
        watchHandle();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) watchHandle();
        } else if (event->type() == QEvent::Expose && handle_ && handle_->isExposed()) {
            handle_->removeEventFilter(this);
            window_.removeEventFilter(this);
            // After the expose has been handled, so that its paint comes first.
            QTimer::singleShot(0, &window_, std::move(done_));
            deleteLater();
        }
        return false;
    }

  private:
    void watchHandle() {
        QWindow* handle = window_.windowHandle();
        if (!handle || handle == handle_) return;
        handle_ = handle;
        handle->installEventFilter(this);
    }

    QWidget& window_;
    std::function<void()> done_;
    QWindow* handle_ = nullptr;
};

} // namespace

void CallWhenFirstExposed(QWidget& window, std::function<void()> done) {
    new FirstExpose(window, std::move(done));
}

} // namespace platform
