#include "platform/widgets/panel.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <qdrawutil.h>

namespace platform {

namespace {

// A panel reads as a label of its text, not as a bare container.
QAccessibleInterface* panelAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(Panel::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
}

} // namespace

Panel::Panel(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = (QAccessible::installFactory(panelAccessible), true);
    (void)factoryInstalled;
    setAutoFillBackground(true);
}

void Panel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // The panel paints its text itself; assistive technology hears it as the panel's name.
    setAccessibleName(text);
    QAccessibleEvent nameChange(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChange);
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.setClipRect(inside);
    painter.setPen(palette().color(QPalette::WindowText));
    // Centered text wider than the rectangle overflows to both sides, and the clip cuts both.
    painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, text_);
}

} // namespace platform
