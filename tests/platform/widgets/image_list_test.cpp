/*
 * Writes small bitmaps to a temporary folder, loads them with addMasked and looks at the pixels of
 * the resulting images. Each bitmap is filled with the mask color and has one marked pixel per 16
 * pixel slice, whose red value is ten times the slice number. That pixel tells which slice an
 * image came from, and the pixels around it show whether the mask became transparent.
 */
#include "platform/widgets/image_list.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// A TColor keeps red in its lowest byte, so 0x123456 is red 0x56, green 0x34, blue 0x12, the order
// in which the next line gives them.
constexpr TColor Mask = 0x123456;
const QColor MaskRgb(0x56, 0x34, 0x12);

// A bitmap of the given size: mask color everywhere except one pixel of a slice's own color at
// (1 + 16 * slice, 1), so each image can be told apart.
std::string writeBitmap(const QTemporaryDir& dir, const char* name, int width, int height) {
    // This format has no alpha channel, so transparency found later can only come from the mask.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(MaskRgb);
    // The bound keeps the marked pixel inside the bitmap. At a width of 40 the slices 0, 1 and 2
    // are marked at x = 1, 17 and 33, the last one in a part slice that must give no image.
    for (int slice = 0; slice * 16 + 1 < width; ++slice)
        image.setPixelColor(1 + 16 * slice, 1, QColor(10 * slice, 200, 30));
    const QString path = dir.filePath(name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(image.save(path, "BMP"));
    return path.toStdString();
}

TEST(ImageListTest, StartsEmptyWithSixteenBySixteenImages) {
    platform::ImageList list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.width(), 16);
    EXPECT_EQ(list.height(), 16);
}

TEST(ImageListTest, BitmapGivesOneImagePerWholeSliceLeftToRight) {
    struct Case {
        const char* what;
        int width, height;
        int images;
    };
    // The number of images is the width divided by 16, rounded down: 40 gives 2 and 15 gives 0.
    // The height does not change it.
    const Case cases[] = {
        {"one slice", 16, 16, 1},
        {"two slices of a 32 px bitmap", 32, 16, 2},
        {"a part slice at the right adds nothing", 40, 16, 2},
        {"narrower than one slice", 15, 16, 0},
        {"taller bitmap: its top rows", 16, 20, 1},
        {"lower bitmap: one image all the same", 16, 8, 1},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ImageList list;
        const std::string path = writeBitmap(dir, "b.bmp", c.width, c.height);
        EXPECT_EQ(list.addMasked(path, Mask), c.images);
        // Stops here on a wrong count, so that the loop does not ask for an image that is not
        // there.
        ASSERT_EQ(list.count(), c.images);
        for (int i = 0; i < c.images; ++i) {
            const QImage image = list.image(i).toImage();
            EXPECT_EQ(image.size(), QSize(16, 16));
            EXPECT_EQ(image.pixelColor(1, 1), QColor(10 * i, 200, 30)) << "image " << i;
        }
    }
}

TEST(ImageListTest, MaskColorIsTransparentAndOtherPixelsStay) {
    QTemporaryDir dir;
    platform::ImageList list;
    // Only 8 rows high, so rows 8 to 15 of the image have no source pixels; the check at (5, 12)
    // falls among them.
    list.addMasked(writeBitmap(dir, "m.bmp", 16, 8), Mask);
    const QImage image = list.image(0).toImage();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "mask pixel";
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 200, 30)) << "drawn pixel";
    EXPECT_EQ(image.pixelColor(5, 12).alpha(), 0) << "below a lower bitmap";
}

TEST(ImageListTest, FilesThatAreNoBitmapAddNothing) {
    QTemporaryDir dir;
    const std::string text = dir.filePath("not.bmp").toStdString();
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before it is loaded.
    std::ofstream(text) << "plain text, no bitmap";
    platform::ImageList list;
    EXPECT_EQ(list.addMasked(text, Mask), 0);
    EXPECT_EQ(list.addMasked(dir.filePath("missing.bmp").toStdString(), Mask), 0);
    EXPECT_EQ(list.count(), 0);
}

TEST(ImageListTest, BitmapsAppendInTurn) {
    QTemporaryDir dir;
    platform::ImageList list;
    list.addMasked(writeBitmap(dir, "two.bmp", 32, 16), Mask);
    list.addMasked(writeBitmap(dir, "one.bmp", 16, 16), Mask);
    ASSERT_EQ(list.count(), 3);
    // Red 10 marks the second slice of the first file and red 0 the only slice of the second, so
    // swapped files would show up.
    EXPECT_EQ(list.image(1).toImage().pixelColor(1, 1), QColor(10, 200, 30));
    EXPECT_EQ(list.image(2).toImage().pixelColor(1, 1), QColor(0, 200, 30));
}

} // namespace
