/*
 * Turns a picture made of characters into the hand's image and registers it under crHand. Columns
 * of the art become x and rows become y, both shifted by ArtLeft and ArtTop, which the hot spot
 * adds too, so moving the art keeps image and click point together.
 */
#include "colmemo/widget/hand_cursor.h"

#include "colmemo/widget/cursor_table.h"

#include <QPixmap>

#include <iterator>

namespace colmemo {

namespace {

// '#' outline, 'o' fill, ' ' transparent. The first row's outline is the fingertip.
constexpr const char* HandArt[] = {
    "      ##",           "     #oo#",         "     #oo#",          "     #oo#",
    "     #oo#",          "     #oo###",       "     #oo#oo###",     "     #oo#oo#oo##",
    "  ## #oo#oo#oo#o#",  " #oo##oooooooo#o#", " #ooo#ooooooooooo#", "  #oo#ooooooooooo#",
    "   #ooooooooooooo#", "   #oooooooooooo#", "    #ooooooooooo#",  "    #oooooooooo#",
    "     #ooooooooo#",   "     #ooooooooo#",  "     ###########",
};
constexpr int ArtLeft = 0;
constexpr int ArtTop = 1;

} // namespace

QImage HandCursorImage() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    int y = ArtTop;
    for (const char* row : HandArt) {
        // Rows differ in length; what lies right of a row's end stays transparent from the fill.
        for (int x = 0; row[x] != '\0'; ++x) {
            if (row[x] == '#') image.setPixelColor(ArtLeft + x, y, Qt::black);
            if (row[x] == 'o') image.setPixelColor(ArtLeft + x, y, Qt::white);
        }
        ++y;
    }
    return image;
}

QPoint HandCursorHotSpot() {
    // The first row starts with six spaces, so its outline begins at column 6: the point is (6,
    // 1).
    return {ArtLeft + 6, ArtTop};
}

void RegisterHandCursor() {
    // The initializer of a local static runs once, at the first call, by which time QPixmap needs
    // the application object to exist.
    static const bool registered = [] {
        const QPoint hotSpot = HandCursorHotSpot();
        RegisterCursor(crHand, QCursor(QPixmap::fromImage(HandCursorImage()), hotSpot.x(), hotSpot.y()));
        return true;
    }();
    (void)registered;
}

} // namespace colmemo
