#include "platform/panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace platform {

Panel::Panel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void Panel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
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
