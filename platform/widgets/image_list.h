#pragma once
// A list of equally sized images, filled from bitmap files in slices. Never fails: a file that is
// missing or is no bitmap adds nothing.
#include "platform/core/tcolor.h"

#include <QPixmap>

#include <string>
#include <vector>

namespace platform {

class ImageList {
  public:
    explicit ImageList(int width = 16, int height = 16) : width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int count() const { return static_cast<int>(images_.size()); }
    // index counts from 0; the caller keeps it below count().
    const QPixmap& image(int index) const { return images_[static_cast<size_t>(index)]; }

    // Appends one image for each whole slice of width() pixels of the bitmap, left to right, and
    // returns how many. Pixels of the mask color become transparent. A bitmap lower than height()
    // leaves the rest of its images transparent; rows below height() are not used.
    int addMasked(const std::string& path, TColor mask);

  private:
    int width_;
    int height_;
    std::vector<QPixmap> images_;
};

} // namespace platform
