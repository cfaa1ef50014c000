#include "platform/widgets/color_picker.h"

#include "platform/widgets/picker_seam.h"
#include "platform/widgets/tcolor_qt.h"

#include <QColorDialog>

namespace platform {

namespace {

TColor plainColor(TColor color) {
    return FromQColor(ToQColor(color));
}

bool runDialog(ColorPicker& picker, QWidget& parent) {
    QColorDialog dialog(ToQColor(picker.color), &parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Modal to the window only, so that a dialog the poll opens meanwhile can still be answered.
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) return false;
    picker.color = FromQColor(dialog.selectedColor());
    return true;
}

} // namespace

bool ColorPicker::Execute(QWidget& parent) {
    const TColor shown = plainColor(color);
    color = shown;
    const ColorPickerAnswer& answer = ColorPickerAnswerInForce();
    const bool confirmed = answer ? answer(*this) : runDialog(*this, parent);
    color = confirmed ? plainColor(color) : shown;
    return confirmed;
}

} // namespace platform
