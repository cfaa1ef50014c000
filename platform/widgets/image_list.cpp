/*
 * Fills the image list from a bitmap file: the file is loaded, pixels of the mask color are made
 * transparent, and the result is cut from the left into images of equal size.
 */
#include "platform/widgets/image_list.h"

#include <QFile>
#include <QImage>

namespace platform {

namespace {

QImage withMaskTransparent(const QImage& bitmap, TColor mask) {
    // Whatever the file's color depth, each pixel is now 32 bits, which the QRgb access below
    // relies on.
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb maskRgb = qRgb(RedOf(mask), GreenOf(mask), BlueOf(mask));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Alpha is left out of the comparison, so only red, green and blue decide.
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & RGB_MASK) == (maskRgb & RGB_MASK)) row[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

} // namespace

int ImageList::addMasked(const std::string& path, TColor mask) {
    QImage bitmap;
    if (!bitmap.load(QFile::decodeName(QByteArray::fromStdString(path)), "BMP")) return 0;
    const QImage image = withMaskTransparent(bitmap, mask);
    // The division drops a partial slice: 40 pixels at a width of 16 give 2 images, and the last 8
    // pixels go unused.
    const int slices = image.width() / width_;
    // Rows beyond the bitmap come out as 0, which is transparent in this format.
    for (int i = 0; i < slices; ++i)
        images_.push_back(QPixmap::fromImage(image.copy(i * width_, 0, width_, height_)));
    return slices;
}

} // namespace platform
