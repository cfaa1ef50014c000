#pragma once
// TColorMemo: a plain-text edit without line wrap that keeps all of QPlainTextEdit's behaviour and
// adds one drawing pass, PaintColors, which draws the runs that its rules (ColorRules) and its
// hot spots find in their colors exactly over the toolkit's glyphs. It reports clicks on hot
// spots. Texts are 8-bit in the code page of the memo font's character set; text positions count
// bytes, a line break counting as the two characters CR LF.
//
// Failures: the memo raises no errors of its own. An error thrown by a handler (OnDraw, OnDrawKey,
// the input events) ends the pass or handler it was raised in and propagates; the memo's state
// stays usable. Handlers must not let errors reach the toolkit's event loop.
//
// The memo keeps the document it was made with; giving it another one (setDocument) is not
// supported.
#include "colmemo/core/draw_rules.h"
#include "colmemo/core/hot_spot.h"
#include "colmemo/core/key_descr_list.h"
#include "colmemo/core/key_scan_host.h"
#include "colmemo/widget/color_memo_events.h"
#include "colmemo/widget/color_runs.h"
#include "colmemo/widget/cursor_table.h"
#include "colmemo/widget/memo_adapter.h"
#include "colmemo/widget/memo_canvas.h"
#include "colmemo/widget/memo_lines.h"
#include "colmemo/widget/settled_lines.h"
#include "colmemo/widget/shown_colors.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TColorMemo : public QPlainTextEdit, public TKeyScanHost {
    Q_OBJECT

  public:
    // Placed on Owner at once when Owner is given.
    explicit TColorMemo(QWidget* Owner = nullptr);
    ~TColorMemo() override;

    // Published properties and events. Writing them never repaints: the next pass uses them.
    TNotifyEvent OnVScroll;
    TNotifyEvent OnHScroll;
    THotSpotClickEvent OnHotSpotClick;
    // OnDraw and ColorLimMax come with TKeyScanHost.
    TKeyDrawEvent OnDrawKey;
    TDrawRules& ColorRules() { return colorRules_; }
    const TDrawRules& ColorRules() const { return colorRules_; }
    // Copies the rules of Value into the memo's own collection.
    void SetColorRules(const TDrawRules& Value) { colorRules_.Assign(Value); }
    // Full repaint after every text change, and the caret's line redrawn up to the caret each pass.
    bool RedrawAlways = false;
    THotSpot& HotSpot() { return hotSpot_; }
    const THotSpot& HotSpot() const { return hotSpot_; }
    // Copies the six settings of Value into the memo's own.
    void SetHotSpot(const THotSpot& Value) { hotSpot_.Assign(Value); }

    // What the memo keeps of the memo it stands on.
    TMemoLines& Lines() { return lines_; }
    std::string Text() const;
    void SetText(std::string_view Value);
    std::int32_t SelStart() const { return adapter_.SelStart(); }
    void SetSelStart(std::int32_t Value) { adapter_.SetSelStart(Value); }
    std::int32_t SelLength() const { return adapter_.SelLength(); }
    void SetSelLength(std::int32_t Value) { adapter_.SetSelLength(Value); }
    // The background.
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    // The color and the character set of the memo's font are those of its font record
    // (platform/font_record.h), its own or inherited, however they were set. The character set
    // picks the code page of the text; when it changes, the bytes of the text stay as they are.
    TColor FontColor() const;
    void SetFontColor(TColor Value);
    int FontCharset() const { return mirror_.Charset(); }
    void SetFontCharset(int Value);
    // Whether the text's bytes are read through the font's character set or as UTF-8; when it
    // changes, the bytes of the text stay as they are.
    TextEncoding Encoding() const { return mirror_.Encoding(); }
    void SetEncoding(TextEncoding Value);
    // True: the Tab key types a tab; false (the default): it moves the focus.
    bool WantTabs() const { return !tabChangesFocus(); }
    void SetWantTabs(bool Value) { setTabChangesFocus(!Value); }
    // The mouse cursor over the text, by number (cursor_table.h).
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // The colored pass. OnlyCaretLine limits it to the line of the caret. Within a paint it draws;
    // outside one it works out its runs and has repainted what they cover (a full pass: the pixels
    // whose colors change, those of colors gone included).
    virtual void PaintColors(bool OnlyCaretLine);

  protected:
    // The paint: the toolkit draws its text, then the colored pass draws over it, clipped to the
    // area being painted.
    virtual void PaintWindow(QPaintEvent& Event);
    // Raises OnChange, then repaints the colors: the caret's line when the text grew by one
    // character within its lines, otherwise everything.
    virtual void Change();
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyUp(int& Key, TShiftState Shift);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    // The memo's own record writers, shaped like ScanKeys without the rule.
    std::int32_t ScanHotSpots(std::int32_t NextIndex, const char* TextStart, const char* FromPos,
                              std::int32_t Limit, TKeyDescrList& List);
    std::int32_t ScanTabs(std::int32_t NextIndex, const char* TextStart, const char* FromPos,
                          std::int32_t Limit, TKeyDescrList& List);

    // True while the pass runs inside a paint.
    bool Painting() const { return Canvas.IsBound(); }
    // The platform operations the memo relies on, in bytes of the 8-bit text.
    const MemoAdapter& Platform() const { return adapter_; }

    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class MemoAdapter;
    MemoTextMirror mirror_;
    MemoAdapter adapter_;
    TMemoLines lines_;
    TDrawRules colorRules_;
    THotSpot hotSpot_;
    TColor color_ = clWindow;
    TCursor cursor_ = crDefault;
    std::vector<QPointer<QWidget>> ancestors_; // whose font records the memo may inherit
    bool passRunning_ = false;
    // What the passes colored on the screen. A full pass outside a paint has the pixels painted
    // again whose colors it changes, so that the screen stays as a fresh paint would leave it.
    colmemo::ShownColors shown_;
    colmemo::SettledLines settled_;
    std::vector<colmemo::LineLook> spareLooks_; // room for the looks of the next settling pass
    bool settlePending_ = false;
    // SetText runs: the toolkit repaints all of the new text, and that paint colors it.
    bool replacingText_ = false;

  protected:
    // State of the pass, kept from pass to pass.
    TMemoCanvas Canvas;
    std::int32_t LastLineCount = 0;
    std::int32_t LastTextLength = 0;
    bool CanPaintColors = true; // the toolkit reports the pixel position of every character
    TKeyDescrList KeyList;
    std::unique_ptr<char[]> TextBuffer;
    std::int32_t TextCapacity = 0;

  private:
    struct ScanRange {
        std::int32_t FromPos; // byte index of the scan start line
        std::int32_t Limit;   // byte index where the scanned text ends
    };
    bool colorPassAllowed() const;
    void runPass(bool onlyCaretLine);
    // Once the toolkit has settled its view after a scroll or an edit: a full pass outside a
    // paint, which has what it colored and what passes colored before repainted.
    void scheduleSettle();
    void settle();
    void scrolledBy(int dx, int dy);
    // Room for the whole text and a zero after it.
    void growTextBuffer();
    ScanRange linesToScan(bool onlyCaretLine, qreal lineHeight, std::int32_t selStart) const;
    void collectRecords(const ScanRange& range, std::int32_t selStart, std::int32_t selLength);
    bool resolveRuns();
    // Outside a paint: wanted, when given, receives what a paint would color; otherwise the
    // pieces are marked for repainting.
    // settledLines (ascending) are lines outside a paint whose pieces need no placing.
    void drawRuns(qreal lineHeight, std::int32_t selStart, std::int32_t selLength,
                  colmemo::ShownColors* wanted, const std::vector<std::int32_t>& settledLines);
    // The visible lines as they look now, for the settled lines, into looks, whose room is used again.
    void lineLooks(bool withRuns, std::vector<colmemo::LineLook>& looks) const;
    QRect lineRows(qreal top, qreal lineHeight) const;
    QRegion selectionPixels(std::int32_t selStart, std::int32_t selLength) const;
    void redrawCaret(QPainter& painter, const QRegion& drawn);
    void changeRepaint();
    void followFontRecord();
    void watchAncestors();
    // The bytes of the text shown anew after setCodePage has set how they become characters.
    void recode(const std::function<void()>& setCodePage);
    bool overHotSpot(int x, int y, std::string* text) const;
};
