#include "platform/widgets/picker_seam.h"

#include <utility>

namespace platform {

namespace {

ColorPickerAnswer& colorAnswer() {
    static ColorPickerAnswer answer;
    return answer;
}

FontPickerAnswer& fontAnswer() {
    static FontPickerAnswer answer;
    return answer;
}

} // namespace

void SetColorPickerAnswer(ColorPickerAnswer answer) {
    colorAnswer() = std::move(answer);
}

void SetFontPickerAnswer(FontPickerAnswer answer) {
    fontAnswer() = std::move(answer);
}

// The reference is to the shared slot itself, so a later set shows through it.
const ColorPickerAnswer& ColorPickerAnswerInForce() {
    return colorAnswer();
}

const FontPickerAnswer& FontPickerAnswerInForce() {
    return fontAnswer();
}

} // namespace platform
