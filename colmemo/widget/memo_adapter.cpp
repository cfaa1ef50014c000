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
    if (!layout || layout->lineCount() == 0) return {};
    QTextLine line = layout->lineForTextPosition(unit);
    return line.isValid() ? line : layout->lineAt(layout->lineCount() - 1);
}

} // namespace

MemoAdapter::PassScope::PassScope(const MemoAdapter& adapter) : adapter_(adapter) {
    const QTextBlock first = adapter.memo_.firstVisibleBlock();
    if (!first.isValid()) return;
    PassGeometry& pass =
        adapter.pass_.emplace(PassGeometry{first.blockNumber(), adapter.memo_.contentOffset(), {}, first});
    // About a screenful of lines, so that the walk down seldom grows its room.
    pass.walked.reserve(64);
}

MemoAdapter::PassScope::~PassScope() {
    adapter_.pass_.reset();
}

MemoAdapter::WalkedBlock* MemoAdapter::walkedTo(std::int32_t line) const {
    if (!pass_ || line < pass_->first) return nullptr;
    // As the toolkit places a block: below the first visible one by the heights in between.
    QAbstractTextDocumentLayout* blocks = memo_.document()->documentLayout();
    PassGeometry& pass = *pass_;
    const auto index = static_cast<size_t>(line - pass.first);
    while (pass.walked.size() <= index && pass.next.isValid()) {
        const QRectF rect = blocks->blockBoundingRect(pass.next);
        pass.walked.push_back({pass.next, rect.translated(pass.offset + QPointF(0, pass.nextTop)), {}});
        pass.nextTop += rect.height();
        pass.next = pass.next.next();
    }
    return index < pass.walked.size() ? &pass.walked[index] : nullptr;
}

MemoAdapter::BlockPlace MemoAdapter::placeOfLine(std::int32_t line) const {
    if (const WalkedBlock* walked = walkedTo(line)) return place(walked->block, walked->geometry);
    return placedByToolkit(memo_.document()->findBlockByNumber(line));
}

MemoAdapter::BlockPlace MemoAdapter::placeOf(const QTextBlock& block) const {
    if (pass_)
        if (const WalkedBlock* walked = walkedTo(block.blockNumber()))
            return place(walked->block, walked->geometry);
    return placedByToolkit(block);
}

MemoAdapter::BlockPlace MemoAdapter::placedByToolkit(const QTextBlock& block) const {
    // Blocks above the first visible one, and any that the walk down did not reach.
    return place(block, memo_.blockBoundingGeometry(block).translated(memo_.contentOffset()));
}

MemoAdapter::BlockPlace MemoAdapter::place(const QTextBlock& block, const QRectF& geometry) const {
    // Laid out now, the block's layout keeps its shaping, which the toolkit otherwise throws away
    // after every draw and which every position asked for would then redo.
    QTextLayout* layout = block.layout();
    if (layout) layout->setCacheEnabled(true);
    return {geometry, layout};
}

void MemoAdapter::CopyText(std::int32_t from, std::int32_t to, char* buffer) const {
    mirror_.CopyBytes(from, to, buffer + from);
}

void MemoAdapter::SetText(std::string_view bytes) {
    // The mirror takes the lines as they are, instead of converting the document's back.
    memo_.setPlainText(mirror_.PrepareText(bytes));
    mirror_.DropPrepared();
}

void MemoAdapter::InsertText(std::int32_t index, std::string_view bytes) {
    QTextCursor cursor = memo_.textCursor();
    cursor.setPosition(documentPosition(index));
    cursor.insertText(mirror_.ToDocumentText(bytes));
    memo_.setTextCursor(cursor);
}

std::int32_t MemoAdapter::LineCount() const {
    const std::int32_t blocks = mirror_.BlockCount();
    return mirror_.LineLength(blocks - 1) == 0 ? blocks - 1 : blocks;
}

bool MemoAdapter::ViewSettled() const {
    return memo_.firstVisibleBlock().isValid();
}

std::int32_t MemoAdapter::FirstVisibleLine() const {
    return std::clamp(memo_.firstVisibleBlock().blockNumber(), 0, mirror_.BlockCount() - 1);
}

QPointF MemoAdapter::CharPos(std::int32_t index) const {
    if (index < 0 || index >= TextLength()) return {-1, -1};
    const std::int32_t line = LineOfChar(index);
    const BlockPlace place = placeOfLine(line);
    const int unit = mirror_.UnitAtOrBefore(line, index - LineStart(line));
    const QTextLine textLine = lineOfUnit(place.layout, unit);
    if (!textLine.isValid()) return place.geometry.topLeft();
    return {place.geometry.left() + textLine.cursorToX(unit), place.geometry.top() + textLine.y()};
}

qreal MemoAdapter::CharTop(std::int32_t index) const {
    if (index < 0 || index >= TextLength()) return -1;
    const std::int32_t line = LineOfChar(index);
    const BlockPlace place = placeOfLine(line);
    const QTextLine textLine =
        lineOfUnit(place.layout, mirror_.UnitAtOrBefore(line, index - LineStart(line)));
    return place.geometry.top() + (textLine.isValid() ? textLine.y() : 0);
}

qreal MemoAdapter::LineTop(std::int32_t line) const {
    const std::int32_t start = LineStart(line);
    if (start < 0 || start >= TextLength()) return -1;
    WalkedBlock* walked = walkedTo(line);
    if (walked && walked->lineTop) return *walked->lineTop;
    const BlockPlace place = placeOfLine(line);
    const QTextLine textLine = lineOfUnit(place.layout, 0);
    const qreal top = place.geometry.top() + (textLine.isValid() ? textLine.y() : 0);
    if (walked) walked->lineTop = top;
    return top;
}

MemoAdapter::CharAtPointResult MemoAdapter::CharAtPoint(QPoint point) const {
    const QTextBlock block = memo_.cursorForPosition(point).block();
    const std::int32_t line = block.blockNumber();
    const BlockPlace place = placeOf(block);
    const QTextLayout* layout = place.layout;
    int unit = 0;
    if (layout && layout->lineCount() > 0) {
        const QPointF local = QPointF(point) - place.geometry.topLeft();
        QTextLine textLine = layout->lineAt(0);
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
    if (!block.isValid()) return TextLength();
    const std::int32_t line = block.blockNumber();
    return LineStart(line) + mirror_.ByteOfUnit(line, documentPosition - block.position());
}

std::int32_t MemoAdapter::SelStart() const {
    return byteIndex(memo_.textCursor().selectionStart());
}

std::int32_t MemoAdapter::SelLength() const {
    const QTextCursor cursor = memo_.textCursor();
    return byteIndex(cursor.selectionEnd()) - byteIndex(cursor.selectionStart());
}

void MemoAdapter::SetSelStart(std::int32_t Value) {
    QTextCursor cursor = memo_.textCursor();
    cursor.setPosition(documentPosition(Value));
    memo_.setTextCursor(cursor);
}

void MemoAdapter::SetSelLength(std::int32_t Value) {
    const std::int32_t start = SelStart();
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
    const QTextLayout* layout = placeOf(memo_.document()->firstBlock()).layout;
    if (layout && layout->lineCount() > 0) return layout->lineAt(0).height();
    return QFontMetricsF(memo_.font()).height();
}

QPointF MemoAdapter::BlockOrigin(std::int32_t line) const {
    return placeOfLine(line).geometry.topLeft();
}

std::optional<MemoAdapter::Piece> MemoAdapter::PieceOf(std::int32_t line, std::int32_t first,
                                                       std::int32_t last) const {
    if (LineStart(line) < 0 || last < first) return std::nullopt;
    const int from = mirror_.UnitAtOrBefore(line, first);
    const int to = mirror_.UnitAtOrAfter(line, last + 1);
    if (to <= from) return std::nullopt;
    const BlockPlace place = placeOfLine(line);
    const QTextLine textLine = lineOfUnit(place.layout, from);
    if (!textLine.isValid()) return std::nullopt;
    const qreal x0 = textLine.cursorToX(from);
    const qreal x1 = textLine.cursorToX(to);
    const QRectF rect(place.geometry.left() + std::min(x0, x1), place.geometry.top() + textLine.y(),
                      std::abs(x1 - x0), textLine.height());
    return Piece{place.layout, place.geometry.topLeft(), rect, textLine.ascent()};
}
