/*
 * Draws and measures 8-bit text in the canvas's Font, converting the bytes through the code page
 * first and taking the metrics from the bound painter's device when there is one.
 */
#include "colmemo/widget/memo_canvas.h"

#include "platform/widgets/tcolor_qt.h"

#include <QFontMetricsF>

void TMemoCanvas::TextOut(qreal X, qreal Y, std::string_view Text) {
    if (!painter_) return;
    const QString text = codePage_->ToUnicode(Text);
    const QFontMetricsF metrics(Font, painter_->device());
    painter_->save();
    painter_->fillRect(QRectF(X, Y, metrics.horizontalAdvance(text), metrics.height()),
                       platform::ToQColor(BrushColor));
    painter_->setFont(Font);
    painter_->setPen(platform::ToQColor(FontColor));
    // drawText places the base line, so the ascent is added to turn the top edge Y into it.
    painter_->drawText(QPointF(X, Y + metrics.ascent()), text);
    painter_->restore();
}

qreal TMemoCanvas::TextWidth(std::string_view Text) const {
    const QFontMetricsF metrics = painter_ ? QFontMetricsF(Font, painter_->device()) : QFontMetricsF(Font);
    return metrics.horizontalAdvance(codePage_->ToUnicode(Text));
}
