/*
 * A color is recorded twice: its present RGB value in the palette, for painting, and the TColor
 * itself in a dynamic property. Reading back uses the property alone, so later palette changes do
 * not affect it.
 */
#include "platform/widgets/widget_color.h"

#include "platform/widgets/tcolor_qt.h"

#include <QAbstractScrollArea>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
constexpr const char* ColorProperty = "plovixColor";
}

void SetWidgetColor(QWidget& widget, TColor color) {
    const bool content = qobject_cast<QAbstractScrollArea*>(&widget) != nullptr;
    QPalette palette = widget.palette();
    palette.setColor(content ? QPalette::Base : QPalette::Window, ToQColor(color));
    widget.setPalette(palette);
    if (!content) widget.setAutoFillBackground(true);
    widget.setProperty(ColorProperty, QVariant(static_cast<int>(color)));
}

TColor WidgetColor(const QWidget& widget) {
    const QVariant value = widget.property(ColorProperty);
    // isValid() tells a stored 0 from a property that was never set.
    return value.isValid() ? static_cast<TColor>(value.toInt()) : clWindow;
}

} // namespace platform
