/*
 * Translates between byte indexes of the 8-bit text and the toolkit's document positions and
 * viewport pixels. An index becomes a line and a byte column, the mirror turns the column into a
 * unit of that line's block, and placeOf adds where the block stands; points and cursor positions
 * take the way back. Line numbers serve as block numbers, so the mirror must be in step with the
 * document whenever these methods run.
 */
#include "colmemo/widget/memo_adapter.h"

#include "colmemo/widget/color_memo.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cstring>

namespace {

// The text line of a block that holds a unit; lines exist once the block has its geometry.
QTextLine lineOfUnit(const QTextLayout* layout, int unit) {
    // Callers get the layout from placeOf, which asks for the block's geometry first; without that
    // the layout may still have no lines. A unit that no line claims falls to the last line.
    if (!layout || layout->lineCount() == 0) return {};
    QTextLine line = layout->lineForTextPosition(unit);
    return line.isValid() ? line : layout->lineAt(layout->lineCount() - 1);
}

} // namespace

// While the scope lives, placeOf remembers the block geometry it has worked out. The text and the
// scroll position must not change meanwhile, since the offset and heights are not read again. With
// no visible block nothing is remembered and placeOf asks the toolkit each time.
MemoAdapter::PassScope::PassScope(const MemoAdapter& adapter) : adapter_(adapter) {
    const QTextBlock first = adapter.memo_.firstVisibleBlock();
    if (first.isValid())
        adapter.pass_.emplace(
            PassGeometry{first.blockNumber(), adapter.memo_.contentOffset(), {0}, {}, first});
}

MemoAdapter::PassScope::~PassScope() {
    adapter_.pass_.reset();
}

MemoAdapter::BlockPlace MemoAdapter::placeOf(const QTextBlock& block) const {
    std::optional<QRectF> geometry;
    if (pass_ && block.blockNumber() >= pass_->first) {
        // As the toolkit places a block: below the first visible one by the heights in between.
        QAbstractTextDocumentLayout* blocks = memo_.document()->documentLayout();
        PassGeometry& pass = *pass_;
        const auto index = static_cast<size_t>(block.blockNumber() - pass.first);
        // Walks down just as far as this block needs and goes on from there next time, so a pass
        // measures a block once. tops holds one entry more than rects: with heights of 20 it grows
        // 0, 20, 40, and the third block from the first visible one stands 40 below the content
        // offset.
        while (pass.rects.size() <= index && pass.last.isValid()) {
            pass.rects.push_back(blocks->blockBoundingRect(pass.last));
            pass.tops.push_back(pass.tops.back() + pass.rects.back().height());
            pass.last = pass.last.next();
        }
        if (index < pass.rects.size())
            geometry = pass.rects[index].translated(pass.offset + QPointF(0, pass.tops[index]));
    }
    // Blocks above the first visible one, and any that the walk down did not reach.
    if (!geometry) geometry = memo_.blockBoundingGeometry(block).translated(memo_.contentOffset());
    // Laid out now, the block's layout keeps its shaping, which the toolkit otherwise throws away
    // after every draw and which every position asked for would then redo.
    QTextLayout* layout = block.layout();
    if (layout) layout->setCacheEnabled(true);
    return {*geometry, layout};
}

void MemoAdapter::CopyText(char* buffer, std::int32_t size) const {
    if (!buffer || size <= 0) return;
    const std::string& text = mirror_.Text();
    // One byte is kept for the zero: a size of 4 takes "abc" from "abcdef", and a size of 1 gives
    // an empty string.
    const size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

void MemoAdapter::SetText(std::string_view bytes) {
    memo_.setPlainText(mirror_.ToDocumentText(bytes));
}

void MemoAdapter::InsertText(std::int32_t index, std::string_view bytes) {
    QTextCursor cursor = memo_.textCursor();
    // textCursor returns a copy. Moving it drops its selection, so the insertion replaces nothing;
    // setting it back leaves the caret after the new text.
    cursor.setPosition(documentPosition(index));
    cursor.insertText(mirror_.ToDocumentText(bytes));
    memo_.setTextCursor(cursor);
}

std::int32_t MemoAdapter::LineCount() const {
    const std::int32_t blocks = mirror_.BlockCount();
    // An empty last block is not counted: "ab" with a line break after it has two blocks but one
    // line, and an empty text has none.
    return mirror_.LineLength(blocks - 1) == 0 ? blocks - 1 : blocks;
}

bool MemoAdapter::ViewSettled() const {
    return memo_.firstVisibleBlock().isValid();
}

std::int32_t MemoAdapter::FirstVisibleLine() const {
    return std::clamp(memo_.firstVisibleBlock().blockNumber(), 0, mirror_.BlockCount() - 1);
}

// The top left corner of the character in viewport coordinates, or (-1, -1) for an index outside
// the text, the one just past the last character included.
QPointF MemoAdapter::CharPos(std::int32_t index) const {
    if (index < 0 || index >= TextLength()) return {-1, -1};
    const std::int32_t line = LineOfChar(index);
    const BlockPlace place = placeOf(memo_.document()->findBlockByNumber(line));
    const int unit = mirror_.UnitAtOrBefore(line, index - LineStart(line));
    const QTextLine textLine = lineOfUnit(place.layout, unit);
    if (!textLine.isValid()) return place.geometry.topLeft();
    return {place.geometry.left() + textLine.cursorToX(unit), place.geometry.top() + textLine.y()};
}

// Gives the y of CharPos without working out the x.
qreal MemoAdapter::CharTop(std::int32_t index) const {
    if (index < 0 || index >= TextLength()) return -1;
    const std::int32_t line = LineOfChar(index);
    const BlockPlace place = placeOf(memo_.document()->findBlockByNumber(line));
    const QTextLine textLine =
        lineOfUnit(place.layout, mirror_.UnitAtOrBefore(line, index - LineStart(line)));
    return place.geometry.top() + (textLine.isValid() ? textLine.y() : 0);
}

MemoAdapter::CharAtPointResult MemoAdapter::CharAtPoint(QPoint point) const {
    // cursorForPosition may round to the gap after the character, so just its block is used; the
    // unit is then looked up again below as the character that x lies on.
    const QTextBlock block = memo_.cursorForPosition(point).block();
    const std::int32_t line = block.blockNumber();
    const BlockPlace place = placeOf(block);
    const QTextLayout* layout = place.layout;
    int unit = 0;
    if (layout && layout->lineCount() > 0) {
        const QPointF local = QPointF(point) - place.geometry.topLeft();
        QTextLine textLine = layout->lineAt(0);
        // Picks the last text line whose top is not below the point, so a point above the first
        // line counts as on it and one below the last as on that.
        for (int i = 1; i < layout->lineCount() && layout->lineAt(i).y() <= local.y(); ++i)
            textLine = layout->lineAt(i);
        unit = textLine.xToCursor(local.x(), QTextLine::CursorOnCharacter);
    }
    return {LineStart(line) + mirror_.ByteOfUnit(line, unit), line};
}

int MemoAdapter::documentPosition(std::int32_t index) const {
    index = std::clamp(index, 0, TextLength());
    const std::int32_t line = LineOfChar(index);
    const int unit = mirror_.UnitAtOrBefore(line, index - LineStart(line));
    return memo_.document()->findBlockByNumber(line).position() + unit;
}

std::int32_t MemoAdapter::byteIndex(int documentPosition) const {
    const QTextBlock block = memo_.document()->findBlock(documentPosition);
    // A position that belongs to no block counts as the end of the text.
    if (!block.isValid()) return TextLength();
    const std::int32_t line = block.blockNumber();
    return LineStart(line) + mirror_.ByteOfUnit(line, documentPosition - block.position());
}

std::int32_t MemoAdapter::SelStart() const {
    return byteIndex(memo_.textCursor().selectionStart());
}

std::int32_t MemoAdapter::SelLength() const {
    const QTextCursor cursor = memo_.textCursor();
    // Both ends are converted before subtracting, as a difference of document positions would
    // count units instead of bytes.
    return byteIndex(cursor.selectionEnd()) - byteIndex(cursor.selectionStart());
}

void MemoAdapter::SetSelStart(std::int32_t Value) {
    QTextCursor cursor = memo_.textCursor();
    // Moves the anchor along with the caret, so a selection is dropped.
    cursor.setPosition(documentPosition(Value));
    memo_.setTextCursor(cursor);
}

void MemoAdapter::SetSelLength(std::int32_t Value) {
    const std::int32_t start = SelStart();
    // Added in 64 bits, so a huge Value cannot overflow before the clamp. A negative one selects
    // backwards: start 5 and Value -2 put the caret at 3, and SelStart then gives 3.
    const std::int64_t end = std::clamp<std::int64_t>(std::int64_t{start} + Value, 0, TextLength());
    QTextCursor cursor = memo_.textCursor();
    cursor.setPosition(documentPosition(start));
    cursor.setPosition(documentPosition(static_cast<std::int32_t>(end)), QTextCursor::KeepAnchor);
    memo_.setTextCursor(cursor);
}

QRect MemoAdapter::ClientRect() const {
    return memo_.viewport()->rect();
}

qreal MemoAdapter::LineHeight() const {
    // The first line of the document stands for the height of them all; placeOf has it laid out
    // even when it is scrolled out of view. The font's metrics serve when there is no line to
    // measure.
    const QTextLayout* layout = placeOf(memo_.document()->firstBlock()).layout;
    if (layout && layout->lineCount() > 0) return layout->lineAt(0).height();
    return QFontMetricsF(memo_.font()).height();
}

QPointF MemoAdapter::BlockOrigin(std::int32_t line) const {
    return placeOf(memo_.document()->findBlockByNumber(line)).geometry.topLeft();
}

// first and last are byte columns within the line, last included. Nothing comes back for a range
// that is empty or covers no unit.
std::optional<MemoAdapter::Piece> MemoAdapter::PieceOf(std::int32_t line, std::int32_t first,
                                                       std::int32_t last) const {
    if (LineStart(line) < 0 || last < first) return std::nullopt;
    const int from = mirror_.UnitAtOrBefore(line, first);
    // Rounds outward, from down and to up, so a character cut by the range is taken whole. With
    // single-byte characters, columns 3 to 5 give units 3 up to, but not including, 6.
    const int to = mirror_.UnitAtOrAfter(line, last + 1);
    if (to <= from) return std::nullopt;
    const BlockPlace place = placeOf(memo_.document()->findBlockByNumber(line));
    const QTextLine textLine = lineOfUnit(place.layout, from);
    if (!textLine.isValid()) return std::nullopt;
    const qreal x0 = textLine.cursorToX(from);
    const qreal x1 = textLine.cursorToX(to);
    // In right-to-left text the end lies left of the start, hence the smaller x and the absolute
    // width.
    const QRectF rect(place.geometry.left() + std::min(x0, x1), place.geometry.top() + textLine.y(),
                      std::abs(x1 - x0), textLine.height());
    return Piece{place.layout, place.geometry.topLeft(), rect, textLine.ascent()};
}
