#pragma once
// The message icons: "bmp/list.txt" in the program folder names one bitmap per line, and each
// "bmp/<name>.bmp" adds its 16-pixel slices in turn. Missing or unloadable bitmaps add nothing;
// a missing list loads nothing. Reading the list raises InOutError when it fails.
#include "platform/core/tcolor.h"
#include "platform/widgets/image_list.h"

#include <string>

// Pixels of this color in the bitmaps are transparent.
constexpr TColor IconMaskColor = 0x123456;

void LoadIconList(platform::ImageList& images, const std::string& programFolder);
