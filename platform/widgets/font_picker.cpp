#include "platform/widgets/font_picker.h"

#include "platform/widgets/font_dialog.h"
#include "platform/widgets/picker_seam.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool runDialog(FontPicker& picker, QWidget& parent) {
    FontDialog dialog(picker, &parent);
    // Modal to the window only, so that a dialog the poll opens meanwhile can still be answered.
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) return false;
    picker.font = dialog.record();
    return true;
}

void keepWithinLimits(FontPicker& picker) {
    const int points = static_cast<int>(std::lround(picker.font.font.pointSizeF()));
    int limited = points;
    if (picker.minSize > 0) limited = std::max(limited, picker.minSize);
    // Applied last, so the maximum wins over a larger minimum.
    if (picker.maxSize > 0) limited = std::min(limited, picker.maxSize);
    // Written only when a limit applies: 10.5 rounds to 11 and stays 10.5 under a maximum of 11,
    // but becomes 10 under 10.
    if (limited != points) picker.font.font.setPointSize(limited);
}

} // namespace

bool FontPicker::Execute(QWidget& parent) {
    const FontRecord shown = font;
    const FontPickerAnswer& answer = FontPickerAnswerInForce();
    const bool confirmed = answer ? answer(*this) : runDialog(*this, parent);
    if (confirmed)
        keepWithinLimits(*this);
    else
        font = shown;
    return confirmed;
}

} // namespace platform
