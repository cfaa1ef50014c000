// Colors and fonts of widgets as TColor values and font records.
#include "platform/widgets/font_record.h"
#include "platform/widgets/tcolor_qt.h"
#include "platform/widgets/widget_color.h"

#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each row is checked twice: as the TColor read back, which must be the very value set, and as the
// resolved QColor in the palette. So clBtnFace has to come back as clBtnFace, not as the RGB value
// it resolves to.
TEST(WidgetColorTest, ReadsBackTheValueSetAndPaintsTheRightRole) {
    struct Case {
        const char* what;
        bool textControl;
        TColor color;
    };
    const Case cases[] = {
        {"system color stays a system color", false, clBtnFace},
        {"plain color", false, RgbColor(0, 255, 0)},
        {"text control paints its content", true, clWindow},
        {"text control, plain color", true, clWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget host;
        // The host owns the widget and deletes it at the end of each pass, so no row sees
        // another's palette.
        QWidget* widget = c.textControl ? new QPlainTextEdit(&host) : new QWidget(&host);
        platform::SetWidgetColor(*widget, c.color);
        EXPECT_EQ(platform::WidgetColor(*widget), c.color);
        const QPalette::ColorRole role = c.textControl ? QPalette::Base : QPalette::Window;
        EXPECT_EQ(widget->palette().color(role), platform::ToQColor(c.color));
        // A plain child QWidget paints its Window color only with this flag on; the text control
        // fills its viewport with Base and leaves it off.
        EXPECT_EQ(widget->autoFillBackground(), !c.textControl);
    }
}

TEST(FontRecordTest, WidgetKeepsFaceSizeStyleColorAndCharset) {
    QWidget widget;
    QFont font(QStringLiteral("Times New Roman"), 12, QFont::Bold);
    platform::SetFontRecord(widget, {font, RgbColor(255, 0, 0), 238});
    const platform::FontRecord read = platform::FontRecordOf(widget);
    EXPECT_EQ(read.font.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(read.font.pointSize(), 12);
    EXPECT_TRUE(read.font.bold());
    EXPECT_EQ(read.color, RgbColor(255, 0, 0));
    EXPECT_EQ(read.charset, 238);
    // Qt widgets draw text with one role or the other, depending on the class, so the font color
    // has to reach both.
    EXPECT_EQ(widget.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(widget.palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST(FontRecordTest, CharsetKeepsItsLowEightBits) {
    QWidget widget;
    // 460 is 256 + 204, so the low eight bits leave 204.
    platform::SetFontRecord(widget, {QFont(), clWindowText, 460});
    EXPECT_EQ(platform::FontRecordOf(widget).charset, 204);
}

TEST(FontRecordTest, ChildWithoutAFontOfItsOwnTakesItsParentsUntilItGetsOne) {
    QWidget parent;
    auto* child = new QWidget(&parent);
    // Set before the parent's font, so the checks cover a child that mixes a background of its own
    // with an inherited text color.
    platform::SetWidgetColor(*child, clBtnFace);
    platform::SetFontRecord(parent,
                            {QFont(QStringLiteral("Times New Roman"), 10, QFont::Bold), clWindowText, 204});

    platform::FontRecord inherited = platform::FontRecordOf(*child);
    EXPECT_EQ(inherited.font.family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(inherited.font.bold());
    EXPECT_EQ(inherited.charset, 204);
    EXPECT_EQ(inherited.color, clWindowText);
    EXPECT_EQ(child->palette().color(QPalette::WindowText), platform::ToQColor(clWindowText));

    // Charset 0 counts as a set value: it must replace the inherited 204, not fall back to it.
    platform::SetFontRecord(*child, {QFont(QStringLiteral("Liberation Sans"), 9), clYellow, 0});
    EXPECT_EQ(platform::FontRecordOf(*child).charset, 0);
    EXPECT_EQ(platform::FontRecordOf(*child).color, clYellow);
    EXPECT_EQ(platform::FontRecordOf(parent).charset, 204) << "the parent keeps its own";
    EXPECT_EQ(platform::WidgetColor(*child), clBtnFace) << "the background stays";
    EXPECT_EQ(child->palette().color(QPalette::Window), platform::ToQColor(clBtnFace));
}

} // namespace
