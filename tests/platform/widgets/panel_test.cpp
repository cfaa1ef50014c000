#include "platform/widgets/panel.h"

#include <QAccessible>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// True when some pixel of the columns from x to x + 2, inside the bevel, is of the dark text
// rather than the white background.
bool columnHasText(const QImage& image, int x) {
    for (int column = x; column < x + 3; ++column)
        for (int y = 2; y < image.height() - 2; ++y)
            if (image.pixelColor(column, y).lightness() < 100) return true;
    return false;
}

TEST(PanelTest, TextIsCenteredAndAWiderOneIsCutAtBothSides) {
    struct Case {
        const char* what;
        QString text;
        bool reachesBothSides;
    };
    const Case cases[] = {
        {"short text stays off the sides", QStringLiteral("1 new"), false},
        {"wider text runs over both sides", QString(200, QChar('W')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Panel panel(nullptr);
        QPalette palette = panel.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        panel.setPalette(palette);
        panel.resize(200, 41);
        panel.setText(c.text);
        const QImage image = panel.grab().toImage();
        EXPECT_EQ(columnHasText(image, 2), c.reachesBothSides) << "left side";
        EXPECT_EQ(columnHasText(image, 195), c.reachesBothSides) << "right side";
        bool middle = false;
        for (int x = 85; x < 115; x += 3)
            middle = middle || columnHasText(image, x);
        EXPECT_TRUE(middle) << "the text is in the middle";
    }
}

// The announcement of each change goes out only to a listening screen reader: the test of the
// window over the accessibility bus hears it.
TEST(PanelTest, ItsTextIsTheAccessibleNameOfALabel) {
    platform::Panel panel(nullptr);
    panel.setText(QStringLiteral("3 new e-mail(s) arrived!"));
    panel.setText(QStringLiteral("4 neue E-Mail(s)"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&panel);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText) << "a label, not a bare container";
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("4 neue E-Mail(s)"));
}

} // namespace
