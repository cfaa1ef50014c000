#pragma once
// The viewport pixels that colored passes drew and that no paint has drawn plain since, by the
// look they were drawn in. They move with the pixels when the toolkit scrolls them. Set against
// the pieces that a fresh paint would draw, they give the pixels that must be painted again for
// the screen to look like that fresh paint.
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <utility>
#include <vector>

namespace colmemo {

enum class PieceLook { Plain, Underlined, Box, DrawnByHandler };

class ShownColors {
  public:
    struct Look {
        QRgb color;
        PieceLook style;
        bool operator==(const Look&) const = default;
    };

    // The toolkit drew this area plain.
    void Repainted(const QRegion& area);
    void Add(const Look& look, const QRegion& pixels);
    // The toolkit moved the viewport's pixels; what leaves the viewport is gone.
    void Scrolled(int dx, int dy, const QRect& viewport);
    // The pixels that are shown in one look but would be in another one, or in none, by target.
    QRegion Differences(const ShownColors& target) const;

  private:
    const QRegion* pixelsOf(const Look& look) const;
    std::vector<std::pair<Look, QRegion>> looks_;
};

} // namespace colmemo
