#include "app/window/icon_list.h"

#include "platform/core/files.h"
#include "platform/core/inout_error.h"
#include "platform/core/text_file.h"

namespace {

// A bitmap that cannot be examined is one that cannot be loaded: it adds no icon.
bool bitmapExists(const std::string& path) {
    try {
        return platform::FileExists(path);
    } catch (const platform::InOutError&) {
        return false;
    }
}

} // namespace

void LoadIconList(platform::ImageList& images, const std::string& programFolder) {
    const std::string folder = programFolder + "/bmp/";
    const std::string list = folder + "list.txt";
    if (!platform::FileExists(list)) return;
    platform::TextReader names = platform::ReadTextFile(list);
    while (!names.atEnd()) {
        // Names are used exactly as the lines give them, blanks included.
        const std::string bitmap = folder + names.readLine() + ".bmp";
        if (bitmapExists(bitmap)) images.addMasked(bitmap, IconMaskColor);
    }
}
