/*
 * Spreads a font record over a widget's font, palette and two dynamic properties, and gathers it
 * again. The font is read from the widget itself, while color and character set come from the
 * nearest widget up the parent chain that has them.
 */
#include "platform/widgets/font_record.h"

#include "platform/widgets/tcolor_qt.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
constexpr const char* ColorProperty = "plovixFontColor";
constexpr const char* CharsetProperty = "plovixCharset";
} // namespace

void SetFontRecord(QWidget& widget, const FontRecord& record) {
    widget.setFont(record.font);
    QPalette palette = widget.palette();
    const QColor color = ToQColor(record.color);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget.setPalette(palette);
    widget.setProperty(ColorProperty, QVariant(static_cast<int>(record.color)));
    // Only the low byte is kept: 300 is stored as 44.
    widget.setProperty(CharsetProperty, QVariant(record.charset & 0xFF));
}

FontRecord FontRecordOf(const QWidget& widget) {
    // The record's defaults for color and character set stand when no widget up to the top has the
    // properties.
    FontRecord record;
    record.font = widget.font();
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        const QVariant charset = w->property(CharsetProperty);
        // An unset property reads as invalid, so a stored character set of 0 still ends the walk.
        if (!charset.isValid()) continue;
        record.color = static_cast<TColor>(w->property(ColorProperty).toInt());
        record.charset = charset.toInt();
        break;
    }
    return record;
}

} // namespace platform
