#pragma once
// A font as the system's settings know it: the toolkit's font (face, size in points, style) with
// the color and the character set beside it. The character set picks the code page by which the
// pane's 8-bit text becomes Unicode; the toolkit's font has no place for it.
#include "platform/core/tcolor.h"

#include <QFont>

namespace platform {

struct FontRecord {
    QFont font;
    TColor color = clWindowText;
    // 0 to 255.
    int charset = 1;
};

// Gives the widget the font, the text color and the character set as its own. Children without
// a font of their own take all three, as they take the toolkit's font.
void SetFontRecord(QWidget& widget, const FontRecord& record);

// The widget's font record: its own, or the nearest ancestor's when it has none.
FontRecord FontRecordOf(const QWidget& widget);

} // namespace platform
