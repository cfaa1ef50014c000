#include "platform/widgets/key_preview.h"

#include "platform/widgets/handler_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The character that a key press types; a null one for keys that type none.
QChar typedCharacter(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) return QChar(27);
    return event.text().isEmpty() ? QChar() : event.text().front();
}

} // namespace

KeyPreview::KeyPreview(QWidget& window, Handler handler)
    : QObject(&window), window_(window), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    // The toolkit hands a key to the window first and then to the focused widget and its parents;
    // watching the window sees each key once, before any widget. The window is looked up each
    // time because changing the stacking recreates it.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || watched != window_.windowHandle())
        return false;
    QChar key = typedCharacter(*static_cast<QKeyEvent*>(event));
    if (key.isNull()) return false;
    Guarded([&] { handler_(key); });
    return key.isNull();
}

} // namespace platform
