#pragma once
// What the last settling pass (a full pass outside a paint) found on each visible line: its
// bytes, its place and its runs. A line that the next settling pass finds the same, in a view
// that stayed the same, shows what a fresh paint would show, so its pieces need no placing and
// its pixels no comparing; an edit then costs the lines whose look it changed.
#include "platform/core/tcolor.h"

#include <QFont>
#include <QPointF>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

namespace colmemo {

// A run as it falls on one line, counted within the line.
struct RunOnLine {
    std::int32_t first, last;
    TColor color;
    std::uint8_t zOrder;
    bool spansLines; // drawn plain, whatever its kind
    bool operator==(const RunOnLine&) const = default;
};

struct LineLook {
    std::int32_t line;
    std::string bytes;
    qreal top; // in the viewport
    std::vector<RunOnLine> runs;
    bool operator==(const LineLook&) const = default;
};

// All that places and draws every line alike.
struct ViewLook {
    QPointF offset;
    QSize size;
    QFont font;
    TColor background;
    bool underlinedHotSpots;
    bool operator==(const ViewLook&) const = default;
};

class SettledLines {
  public:
    // Keeps what this pass found for the next one; returns the lines found as the last pass did.
    std::vector<std::int32_t> Settle(const ViewLook& view, std::vector<LineLook> lines);
    // Forgets every line, so that the next pass compares them all.
    void Forget() { lines_.clear(); }

  private:
    ViewLook view_{};
    std::vector<LineLook> lines_; // by ascending line
};

} // namespace colmemo
