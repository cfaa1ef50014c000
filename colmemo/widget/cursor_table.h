#pragma once
// The application's cursors by number. Number 0 (crDefault) is a control's own default shape;
// positive numbers are the ones the program registers, such as the colored memo's hand (1).
#include <QCursor>

#include <optional>

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crHand = 1;

namespace colmemo {

void RegisterCursor(TCursor number, const QCursor& cursor);

// The registered cursor of number; none for crDefault and for numbers never registered.
std::optional<QCursor> CursorOf(TCursor number);

} // namespace colmemo
