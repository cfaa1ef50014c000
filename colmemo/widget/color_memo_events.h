#pragma once
// The events of the colored memo, the inherited ones of the memo it stands on included.
// (OnDraw, raised by the key scanner, is declared with the scanner's host interface.)
#include "colmemo/widget/memo_canvas.h"
#include "colmemo/widget/shift_state.h"
#include "platform/core/tcolor.h"

#include <QRectF>

#include <functional>
#include <string>

class TColorMemo;

using TNotifyEvent = std::function<void(TColorMemo& Sender)>;
// SRC: the hot-spot text without its markers.
using THotSpotClickEvent = std::function<void(TColorMemo& Sender, const std::string& SRC)>;
// The handler draws the keyword piece PKey itself. Canvas: the memo's font, font color the key's,
// background the memo's Color. Rect: where the piece stands, one line high. KColor: the memo's
// font color. There is no sender.
using TKeyDrawEvent =
    std::function<void(TMemoCanvas& Canvas, const std::string& PKey, const QRectF& Rect, TColor KColor)>;
// A handler that sets Key to 0 keeps the memo from processing the key.
using TKeyEvent = std::function<void(TColorMemo& Sender, int& Key, TShiftState Shift)>;
using TMouseEvent =
    std::function<void(TColorMemo& Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TColorMemo& Sender, TShiftState Shift, int X, int Y)>;
