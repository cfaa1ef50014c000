/*
 * Builds a throwaway program folder, runs LoadIconList on it and looks at the image list it fills.
 * The table test turns each loaded image back into a (bitmap, slice) pair by its marker color, so
 * both the origin and the order of the icons are compared. The other tests cover the mask color,
 * an absent folder or list, and a list whose reading fails. The folder has to be complete before
 * the load, which takes its input from disk.
 */
#include "app/window/icon_list.h"

#include "icon_folder_fixture.h"
#include "platform/core/inout_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using Markers = std::vector<std::pair<int, int>>;
using namespace icon_fixture;

TEST(IconListTest, ListedBitmapsGiveTheIconsInTurn) {
    struct Bitmap {
        const char* name;
        int slices; // 0: a file that is no bitmap
    };
    struct Case {
        const char* what;
        std::vector<Bitmap> bitmaps; // bitmap i carries marker number i + 1
        std::string list;
        Markers icons;
    };
    const Case cases[] = {
        {"a, b, c with b missing: icon 1 = a, icon 2 = c",
         {{"a", 1}, {"c", 1}},
         "a\r\nb\r\nc\r\n",
         {{1, 0}, {2, 0}}},
        {"a 32 px wide: its halves, then c as icon 3",
         {{"a", 2}, {"c", 1}},
         "a\r\nb\r\nc\r\n",
         {{1, 0}, {1, 1}, {2, 0}}},
        {"a file that is no bitmap is skipped",
         {{"a", 1}, {"b", 0}, {"c", 1}},
         "a\r\nb\r\nc\r\n",
         {{1, 0}, {3, 0}}},
        {"the order of the list, not of the files", {{"a", 1}, {"c", 1}}, "c\r\na\r\n", {{2, 0}, {1, 0}}},
        {"names are used exactly: blanks kept", {{"a", 1}, {" a", 1}}, " a\r\n", {{2, 0}}},
        {"a last line without its line end", {{"a", 1}, {"c", 1}}, "a\rc", {{1, 0}, {2, 0}}},
        {"Ctrl-Z ends the list",
         {{"a", 1}, {"c", 1}},
         "a\r\n\x1a"
         "c\r\n",
         {{1, 0}}},
        {"a name listed twice loads twice", {{"a", 1}}, "a\r\na\r\n", {{1, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        // The "bmp" folder has to exist before the files are written, because an output stream
        // creates no folders.
        resetBmpFolder(folder);
        // Marker numbers follow the position in the table, and a file that is no bitmap uses one
        // up too: with a, b (no bitmap) and c, c gets number 3, so its icon is expected as {3, 0}.
        for (size_t i = 0; i < c.bitmaps.size(); ++i) {
            const Bitmap& b = c.bitmaps[i];
            if (b.slices > 0)
                writeBitmap(folder, b.name, static_cast<int>(i) + 1, b.slices);
            else
                std::ofstream(folder + "/bmp/" + b.name + ".bmp") << "BM but not really";
        }
        writeList(folder, c.list);
        platform::ImageList images;
        LoadIconList(images, folder);
        EXPECT_EQ(markersOf(images), c.icons);
    }
}

TEST(IconListTest, MaskColorIsTransparentInTheIcons) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    resetBmpFolder(folder);
    writeBitmap(folder, "a", 1, 1);
    writeList(folder, "a\r\n");
    platform::ImageList images;
    LoadIconList(images, folder);
    ASSERT_EQ(images.count(), 1);
    // The corner holds the plain fill color, while the marker sits at (8, 8) alone. Comparing the
    // marker as a QColor includes its alpha, so that pixel must also be fully opaque.
    EXPECT_EQ(images.image(0).toImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(images.image(0).toImage().pixelColor(8, 8), marker(1, 0));
}

TEST(IconListTest, MissingListOrFolderLoadsNothing) {
    QTemporaryDir dir;
    platform::ImageList images;
    LoadIconList(images, dir.path().toStdString());
    // The first load found no "bmp" folder at all; this one finds a bitmap but no list. The single
    // count at the end covers both loads.
    resetBmpFolder(dir.path().toStdString());
    writeBitmap(dir.path().toStdString(), "a", 1, 1);
    LoadIconList(images, dir.path().toStdString());
    EXPECT_EQ(images.count(), 0);
}

TEST(IconListTest, ListThatCannotBeReadRaisesTheIoError) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    resetBmpFolder(folder);
    makeListUnreadable(folder);
    platform::ImageList images;
    try {
        LoadIconList(images, folder);
        // Reached when the load returns normally, so a swallowed read error fails the test.
        FAIL() << "no error";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.path(), folder + "/bmp/list.txt");
        EXPECT_NE(error.code(), 0);
    }
    EXPECT_EQ(images.count(), 0);
}

} // namespace
