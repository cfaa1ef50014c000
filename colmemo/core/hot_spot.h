#pragma once
// A memo's settings for hot spots, the marked links in its text.
#include "platform/core/tcolor.h"

class THotSpot final {
  public:
    char BeginChar = '\x1E'; // opens a hot spot in the text
    char EndChar = '\x1F';   // closes it
    TColor Color = clBlue;   // of the hot-spot text
    TColor MarkerColor = clWindow;
    bool Active = false; // hot spots are looked for only when true
    bool Underlined = true;

    // Copies all six settings.
    void Assign(const THotSpot& Source) { *this = Source; }
    // Only hot-spot settings can be assigned to hot-spot settings.
    template <class Other> void Assign(const Other&) = delete;
};
