// Drawing the runs of a pass. Each piece of a run is drawn by the toolkit's own layout of its
// line, clipped to the piece's cells, so every glyph lands where the toolkit put it; outside a
// paint, the pieces are only marked for the paint that follows.
#include "colmemo/widget/color_memo.h"

#include "colmemo/widget/own_record_scans.h"
#include "platform/widgets/tcolor_qt.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The pixels whose centres lie in the piece.
QRect pixelRect(const QRectF& rect) {
    const int left = qRound(rect.left());
    const int right = qRound(rect.right());
    const int top = qRound(rect.top());
    const int bottom = qRound(rect.bottom());
    return QRect(left, top, right - left, bottom - top);
}

using colmemo::PieceLook;
using colmemo::ShownColors;

struct PieceDrawing {
    QPainter* painter; // null outside a paint
    QWidget* viewport;
    QRegion painted; // what the paint in progress covers
    QRegion keepOut; // the selection's pixels stay as the toolkit drew them
    QColor background;
    QFont font;
    ShownColors* colored; // in a paint: what the pieces color; outside: what a paint would color
    QRegion drawn;        // in a paint: the pixels that the pieces drew over
};

void drawPiece(PieceDrawing& drawing, const MemoAdapter::Piece& piece, const QColor& color, PieceLook look) {
    const QRect cells = pixelRect(piece.Rect);
    if (cells.isEmpty() || !cells.intersects(drawing.viewport->rect())) return;
    if (!drawing.painter) {
        if (drawing.colored)
            drawing.colored->Add({color.rgb(), look}, cells & drawing.viewport->rect());
        else
            drawing.viewport->update(cells);
        return;
    }
    if (!drawing.painted.intersects(cells)) return;
    const QRegion paintedCells = drawing.painted & cells;
    drawing.colored->Add({color.rgb(), look}, paintedCells);
    const QRegion over = drawing.keepOut.isEmpty() ? paintedCells : paintedCells - drawing.keepOut;
    drawing.drawn += over;
    QPainter& painter = *drawing.painter;
    painter.save();
    painter.setClipRegion(over, Qt::IntersectClip);
    if (look == PieceLook::Box) {
        painter.fillRect(cells, color);
    } else {
        painter.fillRect(cells, drawing.background);
        painter.setPen(color);
        piece.Layout->draw(&painter, piece.Origin, {}, QRectF(cells));
        if (look == PieceLook::Underlined) {
            const QFontMetricsF metrics(drawing.font, painter.device());
            const qreal thickness = std::max<qreal>(1, metrics.lineWidth());
            const qreal y = piece.Rect.top() + piece.Ascent + metrics.underlinePos();
            painter.fillRect(QRectF(piece.Rect.left(), std::round(y), piece.Rect.width(), thickness), color);
        }
    }
    painter.restore();
}

} // namespace

QRegion TColorMemo::selectionPixels(std::int32_t selStart, std::int32_t selLength) const {
    QRegion pixels;
    if (selLength <= 0) return pixels;
    // The toolkit fills the selection out to whole pixels, which may reach into the cells of the
    // runs beside it.
    const std::int32_t selLast = selStart + selLength - 1;
    const std::int32_t lastLine = adapter_.LineOfChar(selLast);
    for (std::int32_t line = std::max(adapter_.LineOfChar(selStart), adapter_.FirstVisibleLine());
         line <= lastLine; ++line) {
        const std::int32_t start = adapter_.LineStart(line);
        const std::int32_t first = std::max(selStart, start) - start;
        const std::int32_t last = std::min(selLast - start, mirror_.LineLength(line) - 1);
        if (const auto piece = adapter_.PieceOf(line, first, last)) {
            if (piece->Rect.top() > viewport()->height()) break;
            pixels += piece->Rect.toAlignedRect();
        }
    }
    return pixels;
}

void TColorMemo::drawRuns(qreal lineHeight, std::int32_t selStart, std::int32_t selLength,
                          colmemo::ShownColors* wanted, const std::vector<std::int32_t>& settledLines) {
    PieceDrawing drawing{Canvas.Painter(),           viewport(), QRegion(), QRegion(),
                         platform::ToQColor(color_), font(),     wanted,    QRegion()};
    if (drawing.painter) {
        drawing.colored = &shown_;
        drawing.painted = drawing.painter->hasClipping() ? drawing.painter->clipRegion() : viewport()->rect();
        drawing.keepOut = selectionPixels(selStart, selLength);
    }

    // The pieces of a line need no placing in a paint that does not touch the line's rows (its top
    // tells without a look at its characters), nor outside a paint on a settled line.
    const QRect paintedRows = drawing.painted.boundingRect();
    const auto outsidePaint = [&](std::int32_t line) {
        if (!drawing.painter) return std::binary_search(settledLines.begin(), settledLines.end(), line);
        const qreal top = adapter_.LineTop(line);
        // A pixel to spare either way for the rounding of the cells.
        return top + lineHeight + 1 < paintedRows.top() || top - 1 > paintedRows.bottom() + 1;
    };

    for (std::int32_t i = 0; i < KeyList.Count(); ++i) {
        const TKeyDescr run = KeyList[i];
        if (run.KeyStart == VacantKeyStart) break;
        if (run.KeyStart < 0 || run.ZOrder == SelectionZOrder || run.ZOrder == TabZOrder) continue;
        const QColor color = platform::ToQColor(run.KeyColor);
        const std::int32_t firstLine = adapter_.LineOfChar(run.KeyStart);
        const std::int32_t lastLine = adapter_.LineOfChar(run.KeyEnd);
        if (firstLine != lastLine) {
            // A run over several lines is drawn plain, line by line; its line breaks are not drawn.
            for (std::int32_t line = firstLine; line <= lastLine; ++line) {
                const std::int32_t start = adapter_.LineStart(line);
                const std::int32_t first = std::max(run.KeyStart, start) - start;
                const std::int32_t last = std::min(run.KeyEnd, start + mirror_.LineLength(line) - 1) - start;
                if (outsidePaint(line)) continue;
                if (const auto piece = adapter_.PieceOf(line, first, last))
                    drawPiece(drawing, *piece, color, PieceLook::Plain);
            }
            continue;
        }
        const std::int32_t start = adapter_.LineStart(firstLine);
        const std::int32_t first = run.KeyStart - start;
        const std::int32_t last = std::min(run.KeyEnd - start, mirror_.LineLength(firstLine) - 1);
        const bool drawnByHandler = run.IsKeyword == 1 && OnDrawKey;
        if (!drawnByHandler && outsidePaint(firstLine)) continue;
        const auto piece = adapter_.PieceOf(firstLine, first, last);
        if (!piece) continue;
        if (drawnByHandler) {
            // The handler draws the key itself.
            const int keyLength = last - first + 1;
            const std::string key(mirror_.LineBytes(firstLine).substr(static_cast<size_t>(first),
                                                                      static_cast<size_t>(keyLength)));
            Canvas.Font = font();
            Canvas.FontColor = run.KeyColor;
            Canvas.BrushColor = color_;
            const QPointF at = adapter_.CharPos(run.KeyStart);
            const QRectF rect(at.x(), at.y(), Canvas.TextWidth(key), lineHeight);
            const QRect pixels = rect.toAlignedRect() & viewport()->rect();
            if (drawing.painter) {
                shown_.Add({color.rgb(), PieceLook::DrawnByHandler}, drawing.painted & pixels);
                OnDrawKey(Canvas, key, rect, FontColor());
            } else if (wanted) {
                wanted->Add({color.rgb(), PieceLook::DrawnByHandler}, pixels);
            } else {
                viewport()->update(pixels);
            }
            Canvas.FontColor = color_;
            continue;
        }
        if (run.ZOrder == HotSpotMarkerZOrder) {
            drawPiece(drawing, *piece, color, PieceLook::Box);
        } else if (run.ZOrder == HotSpotTextZOrder && hotSpot_.Underlined) {
            drawPiece(drawing, *piece, color, PieceLook::Underlined);
        } else {
            drawPiece(drawing, *piece, color, PieceLook::Plain);
        }
    }
    if (drawing.painter) redrawCaret(*drawing.painter, drawing.drawn);
}

void TColorMemo::redrawCaret(QPainter& painter, const QRegion& drawn) {
    // The toolkit drew the caret, if it shows now, before the pieces covered it: it goes on top
    // again, drawn as the toolkit draws it, and only where pieces covered it.
    // Where the toolkit would draw it: what it repaints when the caret blinks.
    if (drawn.isEmpty() || overwriteMode() || !drawn.intersects(cursorRect())) return;
    const int caret = getPaintContext().cursorPosition;
    if (caret < 0) return;
    if (isReadOnly() && !(textInteractionFlags() & Qt::TextSelectableByKeyboard)) return;
    const QTextBlock block = document()->findBlock(caret);
    if (!block.isValid() || !block.layout()) return;
    painter.save();
    painter.setClipRegion(drawn, Qt::IntersectClip);
    block.layout()->drawCursor(&painter, adapter_.BlockOrigin(block.blockNumber()), caret - block.position(),
                               cursorWidth());
    painter.restore();
}
