#pragma once
// Stand-ins for the pickers' dialogs, so that a test gives the user's answer and nothing waits for
// a click. A stand-in gets the picker with the value the dialog would start from, may change it,
// and returns whether the user confirmed.
#include "platform/widgets/color_picker.h"
#include "platform/widgets/font_picker.h"

#include <functional>

namespace platform {

using ColorPickerAnswer = std::function<bool(ColorPicker& picker)>;
using FontPickerAnswer = std::function<bool(FontPicker& picker)>;

// An empty function restores the real dialog.
void SetColorPickerAnswer(ColorPickerAnswer answer);
void SetFontPickerAnswer(FontPickerAnswer answer);

// The stand-in in force; empty while the real dialog is.
const ColorPickerAnswer& ColorPickerAnswerInForce();
const FontPickerAnswer& FontPickerAnswerInForce();

} // namespace platform
