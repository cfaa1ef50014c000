#include "platform/widgets/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace platform {

namespace {

QAccessibleInterface* notificationFor(const QString& className, QObject* object) {
    if (className != QLatin1String(Announcement::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

} // namespace

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    // Before the toolkit first asks for this object's interface, which it then keeps.
    static const bool factoryInstalled = (QAccessible::installFactory(notificationFor), true);
    (void)factoryInstalled;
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
