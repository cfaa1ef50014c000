/*
 * Builds a report list over an image list and reads columns and rows back through Qt's own tree
 * widget calls. One test covers the widths and captions of the columns, the other the link between
 * the state image number given to a row and the icon it shows. Numbers count from 1, so image k of
 * the list is number k, and other numbers leave a transparent icon of the same size.
 */
#include "platform/widgets/report_list.h"

#include "platform/widgets/image_list.h"

#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ReportListTest, ColumnsAreResizableAndReadBackTheirWidths) {
    platform::ImageList images;
    platform::ReportList list(nullptr, images);
    list.addColumn(QStringLiteral("From:"), 50);
    list.addColumn(QStringLiteral("Subject:"), 70);
    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("Subject:"));
    EXPECT_EQ(list.columnWidth(0), 50);
    EXPECT_EQ(list.columnWidth(1), 70);
    EXPECT_EQ(list.header()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_FALSE(list.header()->stretchLastSection()) << "the last column keeps its width";
    list.setColumnWidth(1, 120);
    EXPECT_EQ(list.columnWidth(1), 120);
    list.setColumnCaption(0, QStringLiteral("Von:"));
    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("Von:"));
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
}

TEST(ReportListTest, RowShowsStateImageKOnlyForOneToTheNumberOfImages) {
    QTemporaryDir dir;
    // The left half is red and the right half blue, so the 32 x 16 strip splits into two 16 x 16
    // images that one pixel can tell apart.
    QImage bitmap(32, 16, QImage::Format_RGB888);
    bitmap.fill(QColor(200, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            bitmap.setPixelColor(x, y, QColor(0, 0, 200));
    ASSERT_TRUE(bitmap.save(dir.filePath("two.bmp"), "BMP"));
    platform::ImageList images;
    // The mask color occurs in neither half, so no pixel of the two images becomes transparent and
    // the centre keeps its color.
    ASSERT_EQ(images.addMasked(dir.filePath("two.bmp").toStdString(), 0x123456), 2);

    platform::ReportList list(nullptr, images);
    for (const char* caption : {"From:", "Subject:", "To:"})
        list.addColumn(QString::fromLatin1(caption), 50);

    struct Case {
        const char* what;
        int stateImage;
        QColor shown; // invalid: no image, only its room
    };
    const Case cases[] = {
        {"image 1 is the first", 1, QColor(200, 0, 0)},
        {"image 2 is the second", 2, QColor(0, 0, 200)},
        {"0 shows none", 0, QColor()},
        {"-1 shows none", -1, QColor()},
        {"above the number of images shows none", 3, QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTreeWidgetItem* row = list.addRow({"sender", "subject", "recipient"}, c.stateImage);
        EXPECT_EQ(row->text(0), QStringLiteral("sender"));
        EXPECT_EQ(row->text(2), QStringLiteral("recipient"));
        const QImage icon = row->icon(0).pixmap(16, 16).toImage();
        ASSERT_EQ(icon.size(), QSize(16, 16)) << "every row keeps the room of one image";
        if (c.shown.isValid())
            EXPECT_EQ(icon.pixelColor(8, 8), c.shown);
        else
            EXPECT_EQ(icon.pixelColor(8, 8).alpha(), 0);
    }
    EXPECT_EQ(list.topLevelItemCount(), 5);
    // Rows stand in the order of the cases: row 2 was added with 0 and row 4 with 3, so the shared
    // icon covers numbers below and above the range.
    EXPECT_EQ(list.topLevelItem(2)->icon(0).cacheKey(), list.topLevelItem(4)->icon(0).cacheKey())
        << "rows without an image share one blank icon instead of a pixmap each";
}

} // namespace
