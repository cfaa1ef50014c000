/*
 * Watches mouse presses across the whole application and activates one window when a press lands
 * in it while it is inactive.
 */
#include "platform/widgets/activate_on_click.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

class ClickActivator : public QObject {
  public:
    explicit ClickActivator(QWidget& window) : QObject(&window), window_(window) {
        // Presses go to the child widget under the mouse, so a filter on the window alone would
        // miss them.
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_ && !window_.isActiveWindow())
            window_.activateWindow();
        // The press still reaches the widget clicked.
        return false;
    }

  private:
    QWidget& window_;
};

} // namespace

void ActivateOnClick(QWidget& window) {
    // The window owns it as its QObject parent and deletes it.
    new ClickActivator(window);
}

} // namespace platform
