// Keys, mouse and text changes: which of them start which colored pass, and the hot spots.
#include "colmemo/widget/color_memo.h"

#include "colmemo/widget/hot_spot_hit.h"
#include "colmemo/widget/shift_state_qt.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

bool isNavigationKey(int key) {
    return key >= vk::Prior && key <= vk::Down;
}

} // namespace

void TColorMemo::keyPressEvent(QKeyEvent* event) {
    const int code = colmemo::KeyCodeOf(event->key());
    int key = code;
    TShiftState shift = colmemo::ShiftStateOf(event->modifiers());
    KeyDown(key, shift);
    if (code != 0 && key == 0) {
        event->accept();
        return;
    }
    // A line break typed with Shift is a line break like any other: the text has no other kind.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TColorMemo::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its press only, as it does for the memo's users.
    if (event->isAutoRepeat()) {
        QPlainTextEdit::keyReleaseEvent(event);
        return;
    }
    const int code = colmemo::KeyCodeOf(event->key());
    int key = code;
    TShiftState shift = colmemo::ShiftStateOf(event->modifiers());
    // Once Shift is up it is no longer held, whatever the event says.
    if (event->key() == Qt::Key_Shift) shift &= static_cast<TShiftState>(~ssShift);
    KeyUp(key, shift);
    if (code != 0 && key == 0) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

void TColorMemo::KeyDown(int& Key, TShiftState Shift) {
    const std::int32_t selLength = SelLength();
    if (selLength > 0 && Shift == 0 && isNavigationKey(Key)) {
        // The caret moves on from the end of the selection, which goes.
        const std::int32_t selEnd = SelStart() + selLength;
        SetSelLength(0);
        SetSelStart(selEnd);
        PaintColors(false);
    }
    if (OnKeyDown) OnKeyDown(*this, Key, Shift);
}

void TColorMemo::KeyUp(int& Key, TShiftState Shift) {
    // A selection made with Shift and the arrows is complete: color the text again.
    if (Shift == 0 && Key == vk::Shift) PaintColors(false);
    if (OnKeyUp) OnKeyUp(*this, Key, Shift);
}

void TColorMemo::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    TMouseButton button;
    if (!colmemo::MouseButtonOf(event->button(), button)) return;
    const QPoint at = event->position().toPoint();
    MouseDown(button, colmemo::ShiftStateOf(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TColorMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    TMouseButton button;
    if (!colmemo::MouseButtonOf(event->button(), button)) return;
    const QPoint at = event->position().toPoint();
    MouseDown(button, colmemo::ShiftStateOf(event->modifiers(), event->buttons()) | ssDouble, at.x(), at.y());
}

void TColorMemo::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    MouseMove(colmemo::ShiftStateOf(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TColorMemo::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    TMouseButton button;
    if (!colmemo::MouseButtonOf(event->button(), button)) return;
    const QPoint at = event->position().toPoint();
    MouseUp(button, colmemo::ShiftStateOf(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TColorMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft && Shift == ssLeft) PaintColors(false);
    if (OnMouseDown) OnMouseDown(*this, Button, Shift, X, Y);
}

void TColorMemo::MouseMove(TShiftState Shift, int X, int Y) {
    if (hotSpot_.Active) {
        if (overHotSpot(X, Y, nullptr)) {
            if (cursor_ != crHand) SetCursor(crHand);
        } else {
            const auto* parentMemo = qobject_cast<const TColorMemo*>(parentWidget());
            SetCursor(parentMemo ? parentMemo->Cursor() : crDefault);
        }
    }
    if (OnMouseMove) OnMouseMove(*this, Shift, X, Y);
}

void TColorMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft) PaintColors(false);
    if (OnMouseUp) OnMouseUp(*this, Button, Shift, X, Y);
    if (cursor_ != crHand) return;
    std::string text;
    if (overHotSpot(X, Y, &text) && OnHotSpotClick) OnHotSpotClick(*this, text);
}

bool TColorMemo::overHotSpot(int x, int y, std::string* text) const {
    const MemoAdapter::CharAtPointResult at = adapter_.CharAtPoint(QPoint(x, y));
    const std::string line = adapter_.LineText(at.Line);
    const auto column = static_cast<std::size_t>(std::max(0, at.Index - adapter_.LineStart(at.Line)));
    if (!text) return IsOverHotSpot(line, column, hotSpot_.BeginChar, hotSpot_.EndChar);
    std::optional<std::string> found = HotSpotTextAt(line, column, hotSpot_.BeginChar, hotSpot_.EndChar);
    if (!found) return false;
    *text = std::move(*found);
    return true;
}

void TColorMemo::Change() {
    if (OnChange) OnChange(*this);
    changeRepaint();
    if (replacingText_) {
        // The whole new text is painted afresh, and a scroll after it settles by itself.
        settled_.Forget();
        return;
    }
    // An edit may take colors from lines that the toolkit does not repaint, and the toolkit may
    // still move the view.
    scheduleSettle();
}

void TColorMemo::changeRepaint() {
    const std::int32_t lineCount = adapter_.LineCount();
    const std::int32_t textEnd =
        lineCount == 0 ? 0 : adapter_.LineStart(lineCount - 1) + mirror_.LineLength(lineCount - 1);
    // Grown by exactly one character within the lines it had: typing on the caret's line.
    const bool typed = lineCount == LastLineCount && textEnd == LastTextLength + 1;
    LastLineCount = lineCount;
    LastTextLength = textEnd;
    if (replacingText_) return;
    PaintColors(!RedrawAlways && typed);
}

void TColorMemo::insertFromMimeData(const QMimeData* source) {
    // Nothing to paste is no edit; the toolkit's own handling crashes on data without text.
    if (!source || !source->hasText()) return;
    // The text knows line breaks only; a pasted line separator becomes one.
    QString text = source->text();
    text.replace(QChar::LineSeparator, QChar(u'\n'));
    insertPlainText(text);
}
