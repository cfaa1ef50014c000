#pragma once
// The kinds of color rule; the stored values are 0 to 3 in this order.
#include <cstdint>

enum TKeyDrawingType : std::int32_t {
    dtKeyShow = 0,      // every occurrence of each keyword line
    dtEventDraw = 1,    // the runs that the memo's OnDraw handler reports
    dtBeginEnd = 2,     // each span from a begin key to its end key
    dtBeginLineEnd = 3, // each span from a begin key to the end of its line
};
