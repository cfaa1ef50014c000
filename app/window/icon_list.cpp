#include "app/window/icon_list.h"

#include "platform/core/files.h"
#include "platform/core/text_file.h"

void LoadIconList(platform::ImageList& images, const std::string& programFolder) {
    const std::string folder = programFolder + "/bmp/";
    const std::string list = folder + "list.txt";
    if (!platform::FileExists(list)) return;
    platform::TextReader names = platform::ReadTextFile(list);
    while (!names.atEnd()) {
        // Names are used exactly as the lines give them, blanks included.
        const std::string bitmap = folder + names.readLine() + ".bmp";
        if (platform::FileExists(bitmap)) images.addMasked(bitmap, IconMaskColor);
    }
}
