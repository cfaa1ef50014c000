#pragma once
// Reads the color text of a rule line: one of the 16 basic color names, any case, blanks around
// it ignored; or a hexadecimal number written as RRGGBB, with an optional "#" or "$" ("255" is
// 0x255). Never fails: any other text gives white (0xFFFFFF).
#include "platform/core/tcolor.h"

#include <string_view>

TColor TextToColor(std::string_view Text);
