/*
 * Opens Qt's modal color dialog on color; a cancelled dialog gives an invalid color and leaves the
 * value unchanged.
 */
#include "platform/color_picker.h"

#include "platform/tcolor_qt.h"

#include <QColorDialog>

namespace platform {

bool ColorPicker::execute(QWidget* parent) {
    const QColor picked = QColorDialog::getColor(ToQColor(color), parent);
    if (!picked.isValid()) return false;
    color = FromQColor(picked);
    return true;
}

} // namespace platform
