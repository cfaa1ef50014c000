/*
 * Keeps one region for each look in a plain list that is searched from the front. Repainted takes
 * its area out of every look, so a colored pass has to call Add after the plain paint beneath it.
 */
#include "colmemo/widget/shown_colors.h"

namespace colmemo {

void ShownColors::Repainted(const QRegion& area) {
    for (auto& [look, pixels] : looks_)
        pixels -= area;
}

void ShownColors::Add(const Look& look, const QRegion& pixels) {
    if (pixels.isEmpty()) return;
    for (auto& [known, shown] : looks_) {
        if (known == look) {
            shown += pixels;
            return;
        }
    }
    looks_.emplace_back(look, pixels);
}

void ShownColors::Scrolled(int dx, int dy, const QRect& viewport) {
    for (auto& [look, pixels] : looks_) {
        pixels.translate(dx, dy);
        pixels &= viewport;
    }
}

const QRegion* ShownColors::pixelsOf(const Look& look) const {
    for (const auto& [known, pixels] : looks_)
        if (known == look) return &pixels;
    return nullptr;
}

QRegion ShownColors::Differences(const ShownColors& target) const {
    QRegion differing;
    for (const auto& [look, pixels] : looks_) {
        const QRegion* wanted = target.pixelsOf(look);
        // A pixel red here and blue in target comes in through the xor of a look; the union keeps
        // it once.
        differing += wanted ? pixels.xored(*wanted) : pixels;
    }
    // Looks that only target has.
    for (const auto& [look, pixels] : target.looks_)
        if (!pixelsOf(look)) differing += pixels;
    return differing;
}

} // namespace colmemo
