/*
 * Carries the window's look and geometry between the live widgets and the settings file, with one
 * WindowSettings value in between. Reading parses the whole file first and then sets the widgets
 * in a fixed order: visibility, colors, fonts, stacking, bounds, pane heights, column widths, mail
 * reading. Writing collects the same values from the widgets and stores them in one call at the
 * end. A new setting needs a line in both directions.
 */
#include "app/window/settings_file.h"

#include "app/settings/ini_file.h"
#include "app/settings/settings_lines.h"
#include "app/window/pane_height.h"
#include "app/window/pvx_u1.h"
#include "platform/codepage/system_text.h"
#include "platform/core/files.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/widget_color.h"

namespace {

// Each of the four font values of a pane set on its own, in the file's order; the style stays.
void applyFont(const FontSettings& font, QWidget& pane) {
    platform::FontRecord record = platform::FontRecordOf(pane);
    // An empty name keeps the pane's present family, while size, color and charset are still
    // applied.
    if (!font.name.empty()) {
        record.font.setFamily(platform::SystemText(font.name));
        platform::SetFontRecord(pane, record);
    }
    record.font.setPointSize(font.size);
    platform::SetFontRecord(pane, record);
    record.color = font.color;
    platform::SetFontRecord(pane, record);
    record.charset = font.charset;
    platform::SetFontRecord(pane, record);
}

// The reverse of applyFont: SystemBytes undoes the SystemText conversion of the family name. The
// style is not taken, so it is never saved.
FontSettings fontOf(const QWidget& pane) {
    const platform::FontRecord record = platform::FontRecordOf(pane);
    return {platform::SystemBytes(record.font.family()), record.font.pointSize(), record.color,
            record.charset};
}

} // namespace

void ReadSettings(TForm1& form) {
    const std::string path = SettingsFilePath(form.Folder());
    if (!platform::FileExists(path)) return;
    const WindowSettings s = ReadWindowSettings(IniFile::Read(path));

    form.Note1->setChecked(s.noteShown);
    form.ShowPanesAsChecked();
    form.List1->setChecked(s.listShown);
    form.ShowPanesAsChecked();
    form.Message1->setChecked(s.messageShown);
    form.ShowPanesAsChecked();

    platform::SetWidgetColor(*form.Panel1, s.noteColor);
    platform::SetWidgetColor(*form.ListView1, s.listColor);
    // Memo1 and its backdrop Memo2 take the one "Text" color together.
    form.SetMessagePaneColor(s.textColor);
    form.Memo1->ColorRules().Items(0).DefKeyColor = s.quotesColor;

    applyFont(s.noteFont, *form.Panel1);
    applyFont(s.listFont, *form.ListView1);
    applyFont(s.textFont, *form.Memo1);

    form.AlwaysOnTop1->setChecked(s.staysOnTop);
    form.StackAsChecked();
    // Each bound set on its own, as each key is read.
    QRect bounds = form.Bounds();
    // Moving shifts both edges and setting the width moves only the right one, so the order loses
    // nothing: from x 0 and width 300, left 50 gives 50 to 349, then width 400 gives 50 to 449.
    bounds.moveLeft(s.left);
    form.SetBounds(bounds);
    bounds.moveTop(s.top);
    form.SetBounds(bounds);
    bounds.setWidth(s.width);
    form.SetBounds(bounds);
    bounds.setHeight(s.height);
    form.SetBounds(bounds);
    form.SetStoredBounds(bounds);
    SetPaneHeight(*form.Panel1, s.panelHeight);
    SetPaneHeight(*form.ListView1, s.listViewHeight);
    form.ShowPanesAsChecked();
    // WriteSettings reads the same three columns; both loops must change together.
    for (int column = 0; column < 3; ++column)
        form.ListView1->setColumnWidth(column, s.columnWidths[column]);
    form.SetMailReadingSetting(s.mailReading);
}

void WriteSettings(TForm1& form) {
    WindowSettings s;
    s.noteShown = form.Note1->isChecked();
    s.listShown = form.List1->isChecked();
    s.messageShown = form.Message1->isChecked();
    s.noteColor = platform::WidgetColor(*form.Panel1);
    s.listColor = platform::WidgetColor(*form.ListView1);
    // Memo1 alone is enough, since ReadSettings gives it and Memo2 the same color.
    s.textColor = platform::WidgetColor(*form.Memo1);
    // Rule 0 is also the one that ReadSettings sets; with the rules in another order, a different
    // color would be saved.
    s.quotesColor = form.Memo1->ColorRules().Items(0).DefKeyColor;
    s.noteFont = fontOf(*form.Panel1);
    s.listFont = fontOf(*form.ListView1);
    s.textFont = fontOf(*form.Memo1);
    s.staysOnTop = form.StaysOnTop();
    const QRect bounds = form.BoundsToStore();
    s.left = bounds.left();
    s.top = bounds.top();
    s.width = bounds.width();
    s.height = bounds.height();
    s.listViewHeight = form.ListView1->height();
    s.panelHeight = form.Panel1->height();
    for (int column = 0; column < 3; ++column)
        s.columnWidths[column] = form.ListView1->columnWidth(column);
    s.mailReading = form.MailReadingSetting();
    WriteSettingsFile(SettingsFilePath(form.Folder()), s);
}
