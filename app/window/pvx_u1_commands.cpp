// The commands of the context menu: panes on and off, the stacking, background colors, fonts and
// the quotes color. Each change shows at once and lives in the window until the settings save it.
#include "app/window/pvx_u1.h"

#include "platform/widgets/font_record.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/widget_color.h"

#include <QAction>

#include <cmath>

namespace {

int pointsOf(const QFont& font) {
    if (font.pointSizeF() > 0) return static_cast<int>(std::lround(font.pointSizeF()));
    return static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
}

// Face name, size in points, color and character set of from, in the style of onto: its weight,
// slant, underline and strikeout.
platform::FontRecord withFaceSizeColorCharset(platform::FontRecord onto, const platform::FontRecord& from) {
    onto.font.setFamily(from.font.family());
    // A style name would stand for a style of the old face and override the one kept.
    onto.font.setStyleName(QString());
    onto.font.setPointSize(pointsOf(from.font));
    onto.color = from.color;
    onto.charset = from.charset;
    return onto;
}

} // namespace

void TForm1::AlwaysOnTop1Click(QObject*) {
    AlwaysOnTop1->setChecked(!AlwaysOnTop1->isChecked());
    StackAsChecked();
}

void TForm1::Note1Click(QObject*) {
    Note1->setChecked(!Note1->isChecked());
    ShowPanesAsChecked();
}

void TForm1::List1Click(QObject*) {
    List1->setChecked(!List1->isChecked());
    ShowPanesAsChecked();
}

void TForm1::Message1Click(QObject*) {
    Message1->setChecked(!Message1->isChecked());
    ShowPanesAsChecked();
}

void TForm1::SetNoteBkgColor1Click(QObject*) {
    ColorDialog1.color = platform::WidgetColor(*Panel1);
    if (!ColorDialog1.Execute(*this)) return;
    platform::SetWidgetColor(*Panel1, ColorDialog1.color);
}

void TForm1::SetListBkgColor1Click(QObject*) {
    ColorDialog1.color = platform::WidgetColor(*ListView1);
    if (!ColorDialog1.Execute(*this)) return;
    platform::SetWidgetColor(*ListView1, ColorDialog1.color);
}

void TForm1::SetTextBkgColor1Click(QObject*) {
    ColorDialog1.color = Memo1->Color();
    if (!ColorDialog1.Execute(*this)) return;
    SetMessagePaneColor(ColorDialog1.color);
}

bool TForm1::pickFontFor(QWidget& pane) {
    const platform::FontRecord own = platform::FontRecordOf(pane);
    // The picker keeps the style of its last use.
    FontDialog1.font = withFaceSizeColorCharset(FontDialog1.font, own);
    if (!FontDialog1.Execute(*this)) return false;
    platform::SetFontRecord(pane, withFaceSizeColorCharset(own, FontDialog1.font));
    return true;
}

void TForm1::SetNoteFont1Click(QObject*) {
    pickFontFor(*Panel1);
}

void TForm1::SetListFont1Click(QObject*) {
    if (pickFontFor(*ListView1)) showRowTexts();
}

void TForm1::SetTextFont1Click(QObject*) {
    // The memo shows its bytes through the new character set by itself; Memo2 keeps its font.
    pickFontFor(*Memo1);
}

void TForm1::SetQuotesColor1Click(QObject*) {
    TColorRule& quotes = Memo1->ColorRules().Items(0);
    ColorDialog1.color = quotes.DefKeyColor;
    if (!ColorDialog1.Execute(*this)) return;
    quotes.DefKeyColor = ColorDialog1.color;
    // Shown at once, not only from the rule's next rebuild.
    quotes.RebuildTables();
    Memo1->viewport()->update();
}
