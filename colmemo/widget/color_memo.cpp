#include "colmemo/widget/color_memo.h"

#include "colmemo/widget/hand_cursor.h"
#include "colmemo/widget/own_record_scans.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/tcolor_qt.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>

namespace {

constexpr std::int32_t InitialTextCapacity = 2048;
constexpr std::int32_t InitialKeyListCapacity = 100;

} // namespace

TColorMemo::TColorMemo(QWidget* Owner)
    : QPlainTextEdit(Owner), mirror_(*document(), platform::FontRecordOf(*this).charset),
      adapter_(*this, mirror_), lines_(adapter_), colorRules_(this), Canvas(mirror_.CodePage()) {
    colmemo::RegisterHandCursor();
    watchAncestors();
    setLineWrapMode(QPlainTextEdit::NoWrap);
    SetWantTabs(false);
    // The hover test needs every move, not only those with a button held.
    viewport()->setMouseTracking(true);
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        mirror_.DocumentChanged(position, removed, added);
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Change(); });
    // Sent as soon as the toolkit has moved the viewport's pixels by dy.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        if (dy != 0) scrolledBy(0, dy);
    });
    TextBuffer = std::make_unique<char[]>(InitialTextCapacity);
    TextCapacity = InitialTextCapacity;
    KeyList.SetCapacity(InitialKeyListCapacity);
}

TColorMemo::~TColorMemo() {
    // The document outlives the members during the base destructor; no more changes may reach them.
    QObject::disconnect(document(), nullptr, this, nullptr);
    QObject::disconnect(this, nullptr, this, nullptr);
    for (const QPointer<QWidget>& ancestor : ancestors_)
        if (ancestor) ancestor->removeEventFilter(this);
}

std::string TColorMemo::Text() const {
    return mirror_.Text();
}

void TColorMemo::SetText(std::string_view Value) {
    const QScopedValueRollback replacing(replacingText_, true);
    adapter_.SetText(Value);
}

void TColorMemo::SetColor(TColor Value) {
    color_ = Value;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, platform::ToQColor(Value));
    setPalette(colors);
}

TColor TColorMemo::FontColor() const {
    return platform::FontRecordOf(*this).color;
}

void TColorMemo::SetFontColor(TColor Value) {
    platform::FontRecord record = platform::FontRecordOf(*this);
    record.color = Value;
    platform::SetFontRecord(*this, record);
}

void TColorMemo::SetFontCharset(int Value) {
    platform::FontRecord record = platform::FontRecordOf(*this);
    record.charset = Value;
    platform::SetFontRecord(*this, record);
}

bool TColorMemo::event(QEvent* event) {
    const bool handled = QPlainTextEdit::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        followFontRecord();
        break;
    case QEvent::DynamicPropertyChange:
    case QEvent::FontChange:
        followFontRecord();
        break;
    default:
        break;
    }
    return handled;
}

bool TColorMemo::eventFilter(QObject* watched, QEvent* event) {
    // A font record set on an ancestor reaches no child by itself.
    if (event->type() == QEvent::DynamicPropertyChange) followFontRecord();
    return QPlainTextEdit::eventFilter(watched, event);
}

void TColorMemo::watchAncestors() {
    for (const QPointer<QWidget>& ancestor : ancestors_)
        if (ancestor) ancestor->removeEventFilter(this);
    ancestors_.clear();
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        ancestors_.emplace_back(ancestor);
    }
}

void TColorMemo::followFontRecord() {
    const int charset = platform::FontRecordOf(*this).charset;
    if (charset != mirror_.Charset()) recode([this, charset] { mirror_.SetCharset(charset); });
}

void TColorMemo::SetEncoding(TextEncoding Value) {
    if (Value != mirror_.Encoding()) recode([this, Value] { mirror_.SetEncoding(Value); });
}

void TColorMemo::recode(const std::function<void()>& setCodePage) {
    // The bytes stay; only the characters they show change. That is no edit of the text.
    const std::string bytes = Text();
    const std::int32_t selStart = SelStart();
    const std::int32_t selLength = SelLength();
    const int horizontal = horizontalScrollBar()->value();
    const int vertical = verticalScrollBar()->value();
    setCodePage();
    {
        const QSignalBlocker noChange(this);
        adapter_.SetText(bytes);
        SetSelStart(selStart);
        SetSelLength(selLength);
    }
    horizontalScrollBar()->setValue(horizontal);
    verticalScrollBar()->setValue(vertical);
}

void TColorMemo::SetCursor(TCursor Value) {
    cursor_ = Value;
    if (const std::optional<QCursor> registered = colmemo::CursorOf(Value)) {
        viewport()->setCursor(*registered);
        return;
    }
    const bool selectable = textInteractionFlags() & Qt::TextSelectableByMouse;
    viewport()->setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
}

std::int32_t TColorMemo::ScanHotSpots(std::int32_t NextIndex, const char* TextStart, const char* FromPos,
                                      std::int32_t Limit, TKeyDescrList& List) {
    return ScanHotSpotRecords(hotSpot_, *this, NextIndex, TextStart, FromPos, Limit, List);
}

std::int32_t TColorMemo::ScanTabs(std::int32_t NextIndex, const char* TextStart, const char* FromPos,
                                  std::int32_t Limit, TKeyDescrList& List) {
    return ScanTabRecords(color_, *this, NextIndex, TextStart, FromPos, Limit, List);
}

void TColorMemo::paintEvent(QPaintEvent* event) {
    PaintWindow(*event);
}

void TColorMemo::PaintWindow(QPaintEvent& Event) {
    QPlainTextEdit::paintEvent(&Event);
    // The toolkit has drawn this area plain; the pass colors again what it colors in it.
    shown_.Repainted(Event.region());
    QPainter painter(viewport());
    painter.setClipRegion(Event.region());
    const CanvasBinding bound(Canvas, painter);
    PaintColors(false);
}

void TColorMemo::scrollContentsBy(int dx, int dy) {
    QPlainTextEdit::scrollContentsBy(dx, dy);
    // Columns are pixels, and the toolkit has moved them; lines are counted in lines and moved
    // by the update request.
    if (dx != 0) scrolledBy(dx, 0);
    if (dx != 0) {
        if (OnHScroll) OnHScroll(*this);
        PaintColors(false);
    }
    if (dy != 0) {
        if (OnVScroll) OnVScroll(*this);
        PaintColors(false);
    }
}

void TColorMemo::scrolledBy(int dx, int dy) {
    shown_.Scrolled(dx, dy, viewport()->rect());
    scheduleSettle();
}

void TColorMemo::scheduleSettle() {
    if (!isVisible()) {
        // A hidden memo is painted whole when it shows, by a paint that colors every line; what
        // the settled lines knew is no longer on the screen then.
        settled_.Forget();
        return;
    }
    if (settlePending_) return;
    settlePending_ = true;
    QMetaObject::invokeMethod(this, &TColorMemo::settle, Qt::QueuedConnection);
}

void TColorMemo::settle() {
    settlePending_ = false;
    runPass(false);
}
