#include "platform/widgets/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace platform {

namespace {

QAccessibleInterface* notificationFor(const QString& className, QObject* object) {
    if (className != QLatin1String(Announcement::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

// At load, before the toolkit first asks for an announcement's interface, which it keeps.
const bool factoryInstalled = [] {
    QAccessible::installFactory(notificationFor);
    return true;
}();

} // namespace

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A screen reader speaks only what shows on screen: one pixel, beneath the panes.
    setGeometry(0, 0, 1, 1);
    lower();
    hide();
}

void Announcement::announce(const QString& news) {
    hide();
    setAccessibleName(news);
    show();
    lower();
}

} // namespace platform
