#pragma once
// Writes a program folder's "bmp" folder: bitmaps whose 16-pixel slices carry a marker color at
// (8, 8) on the mask color, and "bmp/list.txt" with the given bytes.
#include "platform/widgets/image_list.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <fstream>
#include <string>
#include <unistd.h>

namespace icon_fixture {

// The marker of slice `slice` of the bitmap with this number.
inline QColor marker(int bitmap, int slice) {
    return QColor(40 * bitmap, 100 + 50 * slice, 7);
}

inline void writeBitmap(const std::string& folder, const std::string& name, int bitmap, int slices) {
    QImage image(16 * slices, 16, QImage::Format_RGB888);
    image.fill(QColor(0x56, 0x34, 0x12));
    for (int slice = 0; slice < slices; ++slice)
        image.setPixelColor(16 * slice + 8, 8, marker(bitmap, slice));
    image.save(QString::fromStdString(folder + "/bmp/" + name + ".bmp"), "BMP");
}

inline void writeList(const std::string& folder, const std::string& bytes) {
    std::ofstream(folder + "/bmp/list.txt", std::ios::binary) << bytes;
}

// A list that exists but cannot be read: reading this file fails with an I/O error, even for root.
inline void makeListUnreadable(const std::string& folder) {
    ::symlink("/proc/self/mem", (folder + "/bmp/list.txt").c_str());
}

inline void resetBmpFolder(const std::string& folder) {
    QDir(QString::fromStdString(folder + "/bmp")).removeRecursively();
    QDir().mkpath(QString::fromStdString(folder + "/bmp"));
}

// The markers of the images in order, as (bitmap, slice) pairs; (-1, -1) for an unknown image.
inline std::vector<std::pair<int, int>> markersOf(const platform::ImageList& images) {
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < images.count(); ++i) {
        const QColor color = images.image(i).toImage().pixelColor(8, 8);
        std::pair<int, int> which{-1, -1};
        for (int bitmap = 0; bitmap < 6; ++bitmap)
            for (int slice = 0; slice < 3; ++slice)
                if (color == marker(bitmap, slice)) which = {bitmap, slice};
        found.push_back(which);
    }
    return found;
}

} // namespace icon_fixture
