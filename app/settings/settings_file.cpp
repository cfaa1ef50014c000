/*
 * Applies the file's values one after another to the live widgets, and gathers the widgets' state
 * into a WindowSettings for writing. ReadSettings goes from the panes' visibility through colors
 * and fonts to the geometry, and calls the form's own methods after a check mark changes so that
 * panes and stacking follow it. WriteSettings takes the values back from the widgets and leaves
 * the layout to WriteSettingsFile. Both build the path from the form's folder, so they use one
 * file. Positions, extents and heights are clamped before a widget sees them.
 */
#include "app/settings/settings_file.h"

#include "app/pvx_u1.h"
#include "app/settings/ini_file.h"
#include "app/settings/settings_lines.h"
#include "platform/files.h"
#include "platform/font_record.h"
#include "platform/panel.h"
#include "platform/report_list.h"
#include "platform/system_text.h"
#include "platform/widget_color.h"

#include <algorithm>

namespace {

// Far beyond any screen, yet a rectangle built from it cannot overflow.
constexpr std::int32_t FarPosition = 1 << 24;

// Negative positions stay possible, as a window may start left of or above the origin: -50 stays
// -50, while 20000000 becomes 16777216.
std::int32_t position(std::int32_t value) {
    return std::clamp(value, -FarPosition, FarPosition);
}

// A width or height of the window is at least 1: both 0 and -5 give 1.
std::int32_t extent(std::int32_t value) {
    return std::clamp(value, 1, FarPosition);
}

// The width stays as it is. Unlike a window's extent, a pane's height may be 0, so -20 gives 0.
void setHeight(QWidget& pane, std::int32_t height) {
    pane.resize(pane.width(), std::clamp(height, 0, FarPosition));
}

// The four font keys of a pane, each set as soon as it is read; the style stays.
void readFont(const IniFile& file, const std::string& prefix, QWidget& pane) {
    // One record is carried through all the steps, so each call hands over the values read so far
    // together with those the pane already had.
    platform::FontRecord record = platform::FontRecordOf(pane);
    // Without a name the record keeps the pane's present family, and the size, color and charset
    // below still apply to it.
    if (const std::optional<std::string> name = ReadFaceName(file, prefix + "FontName")) {
        record.font.setFamily(platform::SystemText(*name));
        platform::SetFontRecord(pane, record);
    }
    record.font.setPointSize(ReadFontSize(file, prefix + "FontSize"));
    platform::SetFontRecord(pane, record);
    record.color = file.ReadInteger("Font", prefix + "FontColor", DefaultFontColor);
    platform::SetFontRecord(pane, record);
    record.charset = ReadCharset(file, prefix + "FontCharset");
    platform::SetFontRecord(pane, record);
}

// The reverse of readFont: the four values of a pane's font record, with the family turned back
// into the bytes that the file holds.
FontSettings fontOf(const QWidget& pane) {
    const platform::FontRecord record = platform::FontRecordOf(pane);
    return {platform::SystemBytes(record.font.family()), record.font.pointSize(), record.color,
            record.charset};
}

} // namespace

void ReadSettings(TForm1& form) {
    const std::string path = SettingsFilePath(form.Folder());
    // Returning before any widget is touched leaves the window as it was built; the defaults below
    // count only for keys missing from a file that exists.
    if (!platform::FileExists(path)) return;
    const IniFile file = IniFile::Read(path);

    form.Note1->setChecked(ReadPaneShown(file, "Note"));
    form.ShowPanesAsChecked();
    form.List1->setChecked(ReadPaneShown(file, "List"));
    form.ShowPanesAsChecked();
    form.Message1->setChecked(ReadPaneShown(file, "Message"));
    form.ShowPanesAsChecked();

    platform::SetWidgetColor(*form.Panel1, file.ReadInteger("Colors", "Background", DefaultBackground));
    platform::SetWidgetColor(*form.ListView1, file.ReadInteger("Colors", "List", DefaultBackground));
    // Memo1 and its backdrop Memo2 take the one "Text" color together.
    form.SetMessagePaneColor(file.ReadInteger("Colors", "Text", DefaultBackground));
    // The quotes color lives in the first color rule of Memo1; WriteSettings reads it back from
    // the same place.
    form.Memo1->ColorRules().Items(0).DefKeyColor = file.ReadInteger("Colors", "Quotes", DefaultBackground);

    readFont(file, "", *form.Panel1);
    readFont(file, "List", *form.ListView1);
    readFont(file, "Text", *form.Memo1);

    form.AlwaysOnTop1->setChecked(ReadStaysOnTop(file));
    form.StackAsChecked();
    // One rectangle is changed step by step. Moving an edge keeps the size and setting a size
    // keeps the left and top edges, so Left=50 and Width=600 end as a window from 50 that is 600
    // wide.
    QRect bounds = form.Bounds();
    bounds.moveLeft(position(file.ReadInteger("Misc", "Left", 100)));
    form.SetBounds(bounds);
    bounds.moveTop(position(file.ReadInteger("Misc", "Top", 200)));
    form.SetBounds(bounds);
    bounds.setWidth(extent(file.ReadInteger("Misc", "Width", 440)));
    form.SetBounds(bounds);
    bounds.setHeight(extent(file.ReadInteger("Misc", "Height", 100)));
    form.SetBounds(bounds);
    // Handed over only now, when all four values are in the rectangle.
    form.SetStoredBounds(bounds);
    setHeight(*form.Panel1, file.ReadInteger("Misc", "PanelHeight", 100));
    setHeight(*form.ListView1, file.ReadInteger("Misc", "ListViewHeight", 200));
    // Called again because the two heights above were set after the earlier calls.
    form.ShowPanesAsChecked();
    form.ListView1->setColumnWidth(0, file.ReadInteger("Misc", "Column0Width", 200));
    form.ListView1->setColumnWidth(1, file.ReadInteger("Misc", "Column1Width", 200));
    form.ListView1->setColumnWidth(2, file.ReadInteger("Misc", "Column2Width", 300));
}

// Copies the whole state into plain values before the file is opened for writing. An error from
// WriteSettingsFile goes on to the caller.
void WriteSettings(TForm1& form) {
    WindowSettings s;
    s.noteShown = form.Note1->isChecked();
    s.listShown = form.List1->isChecked();
    s.messageShown = form.Message1->isChecked();
    s.noteColor = platform::WidgetColor(*form.Panel1);
    s.listColor = platform::WidgetColor(*form.ListView1);
    // Memo1 alone is asked, since SetMessagePaneColor gives its backdrop the same color.
    s.textColor = platform::WidgetColor(*form.Memo1);
    s.quotesColor = form.Memo1->ColorRules().Items(0).DefKeyColor;
    s.noteFont = fontOf(*form.Panel1);
    s.listFont = fontOf(*form.ListView1);
    s.textFont = fontOf(*form.Memo1);
    s.staysOnTop = form.StaysOnTop();
    // The form chooses which bounds to keep, so these can differ from what Bounds() returns.
    const QRect bounds = form.BoundsToStore();
    s.left = bounds.left();
    s.top = bounds.top();
    s.width = bounds.width();
    s.height = bounds.height();
    s.listViewHeight = form.ListView1->height();
    s.panelHeight = form.Panel1->height();
    for (int column = 0; column < 3; ++column)
        s.columnWidths[column] = form.ListView1->columnWidth(column);
    WriteSettingsFile(SettingsFilePath(form.Folder()), s);
}
