#pragma once
// The hand cursor of the colored memo: a 32 by 32 pointing hand, black outline on white, whose
// hot spot is the tip of the index finger.
#include <QCursor>
#include <QImage>

namespace colmemo {

QImage HandCursorImage();
QPoint HandCursorHotSpot();

// Registers the hand as cursor number 1 (crHand); later calls do nothing. Needs the application.
void RegisterHandCursor();

} // namespace colmemo
