#include "platform/widgets/keyboard_menu.h"

#include "platform/widgets/handler_guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

bool opensMenu(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Menu) return modifiers == Qt::NoModifier;
    return event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
}

// Where the menu opens: below the current row of a list, else in the middle of the widget.
QPoint anchorOf(const QWidget& focus) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&focus)) {
        const QRect row = view->visualRect(view->currentIndex());
        if (row.isValid() && view->viewport()->rect().intersects(row))
            return view->viewport()->mapToGlobal(row.bottomLeft() + QPoint(row.height(), 0));
    }
    return focus.mapToGlobal(focus.rect().center());
}

QAction* firstItemOf(const QMenu& menu) {
    for (QAction* item : menu.actions())
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) return item;
    return nullptr;
}

} // namespace

KeyboardMenu::KeyboardMenu(QWidget& window, QMenu& menu) : QObject(&window), window_(window), menu_(menu) {
    qApp->installEventFilter(this);
}

bool KeyboardMenu::eventFilter(QObject* watched, QEvent* event) {
    // As for the key preview: the window's own handle sees each key once, before any widget, and
    // is looked up each time because changing the stacking recreates it.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || watched != window_.windowHandle())
        return false;
    if (!opensMenu(*static_cast<QKeyEvent*>(event))) return false;
    Guarded([this] { open(); });
    return true;
}

void KeyboardMenu::open() {
    const QWidget* focus = window_.focusWidget();
    menu_.popup(anchorOf(focus ? *focus : window_));
    if (QAction* first = firstItemOf(menu_)) menu_.setActiveAction(first);
}

} // namespace platform
