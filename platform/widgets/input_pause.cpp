/*
 * Filters events for the whole application from construction to destruction. Returning true ends
 * an event before its receiver sees it, so input made meanwhile is dropped, not replayed later.
 */
#include "platform/widgets/input_pause.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

UserInputPause::UserInputPause() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

UserInputPause::~UserInputPause() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool UserInputPause::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Sent ahead of a key press to ask whether a widget wants the key itself; it is stopped along
    // with the press.
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace platform
