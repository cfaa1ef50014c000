#pragma once
// The toolkit operations that the colored memo relies on, over QPlainTextEdit: text, lines,
// selection, character positions and the character at a point. Positions count bytes of the
// 8-bit text (a line break is CR LF, two bytes) and are mapped to and from the document's UTF-16
// positions through the text mirror, so multi-byte code pages work as single-byte ones do.
// Pixel positions are the viewport's coordinates.
#include "colmemo/widget/memo_text_mirror.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTextBlock>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTextLayout;
class TColorMemo;

class MemoAdapter {
  public:
    MemoAdapter(TColorMemo& memo, MemoTextMirror& mirror) : memo_(memo), mirror_(mirror) {}

    std::int32_t TextLength() const { return mirror_.TextLength(); }
    // The whole text, cut to size - 1 bytes, and a zero after it.
    void CopyText(char* buffer, std::int32_t size) const;
    void SetText(std::string_view bytes);
    // Inserts at a byte index with the caret, which ends up after the inserted text.
    void InsertText(std::int32_t index, std::string_view bytes);

    // Lines of the text; an empty last line is not counted.
    std::int32_t LineCount() const;
    std::string LineText(std::int32_t line) const { return std::string(mirror_.LineBytes(line)); }
    // The index of the first character of line; negative when there is no such line.
    std::int32_t LineStart(std::int32_t line) const { return mirror_.LineStart(line); }
    // The length, without the line break, of the line that holds index.
    std::int32_t LineLength(std::int32_t index) const { return mirror_.LineLength(LineOfChar(index)); }
    std::int32_t LineOfChar(std::int32_t index) const { return mirror_.LineOfByte(index); }
    // False while the toolkit's first shown line is one that an edit took away: until the toolkit
    // lays out the view again, nothing can be placed.
    bool ViewSettled() const;
    // Within the document also while the view is not settled.
    std::int32_t FirstVisibleLine() const;

    // The top-left corner of the character at index; (-1, -1) when index is past the text.
    QPointF CharPos(std::int32_t index) const;
    // Its top alone, which needs no look at the characters before it on the line.
    qreal CharTop(std::int32_t index) const;
    struct CharAtPointResult {
        std::int32_t Index; // of the character whose cell holds the point, or of its line's end
        std::int32_t Line;
    };
    CharAtPointResult CharAtPoint(QPoint point) const;

    std::int32_t SelStart() const;
    std::int32_t SelLength() const;
    // Removes the selection and puts the caret at Value.
    void SetSelStart(std::int32_t Value);
    // Selects from SelStart on, the caret at the selection's end.
    void SetSelLength(std::int32_t Value);

    QRect ClientRect() const;
    // The pitch of the text lines, from the text layout.
    qreal LineHeight() const;

    // Where the bytes first to last (inclusive, counted within line, inside the line's text) are
    // drawn: the line's layout, the origin the toolkit draws it at, and the rectangle that the
    // bytes' characters take. None when the piece holds no character.
    struct Piece {
        const QTextLayout* Layout;
        QPointF Origin;
        QRectF Rect;
        qreal Ascent; // of the line, from its top to its base line
    };
    // The top-left corner of the line's block, where the toolkit draws its layout.
    QPointF BlockOrigin(std::int32_t line) const;
    std::optional<Piece> PieceOf(std::int32_t line, std::int32_t first, std::int32_t last) const;

    // While a scope lives, positions reuse the tops of the blocks found so far instead of walking
    // down from the first visible block each time. For the length of one pass, in which neither
    // the text nor the view changes.
    class PassScope {
      public:
        explicit PassScope(const MemoAdapter& adapter);
        ~PassScope();
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

      private:
        const MemoAdapter& adapter_;
    };

  private:
    struct BlockPlace {
        QRectF geometry; // in the viewport
        QTextLayout* layout;
    };
    BlockPlace placeOf(const QTextBlock& block) const;
    int documentPosition(std::int32_t index) const;
    std::int32_t byteIndex(int documentPosition) const;

    struct PassGeometry {
        int first;                 // the first visible block
        QPointF offset;            // of the content in the viewport
        std::vector<qreal> tops;   // of the blocks from first on, relative to first's top
        std::vector<QRectF> rects; // their bounding rectangles, as the document's layout gives them
        QTextBlock last;           // the block of tops.back()
    };

    TColorMemo& memo_;
    MemoTextMirror& mirror_;
    mutable std::optional<PassGeometry> pass_;
};
