// The colored pass: which lines, which records, and the runs they come to.
#include "colmemo/widget/color_memo.h"

#include "colmemo/core/key_scanner.h"
#include "colmemo/widget/own_record_scans.h"

#include <algorithm>

namespace {

// Marks a pass as running for as long as it runs, also when it ends with an error.
class PassMark {
  public:
    explicit PassMark(bool& running) : running_(running) { running_ = true; }
    ~PassMark() { running_ = false; }
    PassMark(const PassMark&) = delete;
    PassMark& operator=(const PassMark&) = delete;

  private:
    bool& running_;
};

} // namespace

bool TColorMemo::colorPassAllowed() const {
    return CanPaintColors && isEnabled() && isVisible() && parentWidget() &&
           (colorRules_.Count() > 0 || hotSpot_.Active);
}

void TColorMemo::PaintColors(bool OnlyCaretLine) {
    runPass(OnlyCaretLine);
}

void TColorMemo::runPass(bool onlyCaretLine) {
    // A handler that starts a pass while one runs would pull the records from under it.
    if (passRunning_ || !colorPassAllowed()) return;
    if (!adapter_.ViewSettled()) {
        // The toolkit draws nothing either until it has placed its lines again; then everything.
        if (!Painting()) viewport()->update();
        return;
    }
    const PassMark running(passRunning_);
    const MemoAdapter::PassScope geometry(adapter_);

    const qreal lineHeight = adapter_.LineHeight();
    const std::int32_t selStart = SelStart();
    const std::int32_t selLength = SelLength();
    Canvas.Font = font();
    Canvas.FontColor = color_;
    Canvas.BrushColor = color_;
    colorRules_.UpdateRules();
    copyTextToBuffer();

    const ScanRange range = linesToScan(onlyCaretLine, lineHeight, selStart);
    // Both lie within the text, which the buffer holds with room to spare.
    if (range.FromPos < 0 || range.Limit < range.FromPos || range.Limit >= TextCapacity) return;
    TextBuffer[static_cast<size_t>(range.Limit)] = '\0';
    collectRecords(range, selStart, selLength);
    // A full pass outside a paint repaints what changes color, gone colors included: on the lines
    // that it does not find as the last such pass did.
    colmemo::ShownColors wanted;
    const bool compare = !onlyCaretLine && !Painting();
    const bool runs = resolveRuns();
    std::vector<std::int32_t> settledLines;
    QRegion settledRows;
    if (compare && OnDrawKey) {
        // A handler draws where it likes: every line is compared.
        settled_.Forget();
    } else if (compare) {
        const colmemo::ViewLook view{contentOffset(), viewport()->size(), font(), color_,
                                     hotSpot_.Underlined};
        std::vector<colmemo::LineLook> looks = lineLooks(runs);
        std::vector<QRect> rows;
        rows.reserve(looks.size());
        for (const colmemo::LineLook& look : looks)
            rows.push_back(lineRows(look.top, lineHeight));
        const std::int32_t firstLine = looks.empty() ? 0 : looks.front().line;
        settledLines = settled_.Settle(view, std::move(looks));
        for (const std::int32_t line : settledLines)
            settledRows += rows[static_cast<size_t>(line - firstLine)];
    }
    if (runs) drawRuns(lineHeight, selStart, selLength, compare ? &wanted : nullptr, settledLines);
    if (compare) viewport()->update(shown_.Differences(wanted) - settledRows);
}

QRect TColorMemo::lineRows(qreal top, qreal lineHeight) const {
    // Rounded as the cells of a piece are.
    return QRect(0, qRound(top), viewport()->width(), qRound(top + lineHeight) - qRound(top));
}

std::vector<colmemo::LineLook> TColorMemo::lineLooks(bool withRuns) const {
    std::vector<colmemo::LineLook> looks;
    const int bottom = viewport()->height();
    for (std::int32_t line = adapter_.FirstVisibleLine(); line < mirror_.BlockCount(); ++line) {
        const std::int32_t start = adapter_.LineStart(line);
        // An empty last line has no place of its own to tell; it is always compared.
        if (start >= adapter_.TextLength()) break;
        const qreal top = adapter_.CharTop(start);
        if (top >= bottom) break;
        looks.push_back({line, std::string(mirror_.LineBytes(line)), top, {}});
    }
    if (!withRuns || looks.empty()) return looks;
    const std::int32_t firstLine = looks.front().line;
    const std::int32_t lastLine = looks.back().line;
    for (std::int32_t i = 0; i < KeyList.Count(); ++i) {
        const TKeyDescr run = KeyList[i];
        if (run.KeyStart == VacantKeyStart) break;
        if (run.KeyStart < 0) continue;
        const std::int32_t runFirstLine = adapter_.LineOfChar(run.KeyStart);
        const std::int32_t runLastLine = adapter_.LineOfChar(run.KeyEnd);
        for (std::int32_t line = std::max(runFirstLine, firstLine); line <= std::min(runLastLine, lastLine);
             ++line) {
            const std::int32_t start = adapter_.LineStart(line);
            const std::int32_t first = std::max(run.KeyStart, start) - start;
            const std::int32_t last = std::min(run.KeyEnd - start, mirror_.LineLength(line) - 1);
            looks[static_cast<size_t>(line - firstLine)].runs.push_back(
                {first, last, run.KeyColor, run.ZOrder, runFirstLine != runLastLine});
        }
    }
    return looks;
}

void TColorMemo::copyTextToBuffer() {
    const std::int32_t length = adapter_.TextLength();
    if (length >= TextCapacity - 2) {
        TextBuffer.reset();
        TextCapacity = length + 1024;
        TextBuffer = std::make_unique<char[]>(static_cast<size_t>(TextCapacity));
    }
    adapter_.CopyText(TextBuffer.get(), TextCapacity);
}

TColorMemo::ScanRange TColorMemo::linesToScan(bool onlyCaretLine, qreal lineHeight,
                                              std::int32_t selStart) const {
    const std::int32_t first = onlyCaretLine ? adapter_.LineOfChar(selStart) : adapter_.FirstVisibleLine();
    const std::int32_t count = onlyCaretLine ? 1 : adapter_.LineCount() - first;

    // Spans may begin above the first painted line, as far up as the first rule allows; the scan
    // never starts below that line, whatever the rule says.
    std::int64_t scanStart = first;
    if (first != 0 && colorRules_.Count() > 0)
        scanStart = std::int64_t{first} - (std::int64_t{colorRules_.Items(0).KeyMaxHeight} - 1);
    scanStart = std::clamp<std::int64_t>(scanStart, 0, first);
    const std::int32_t fromPos = adapter_.LineStart(static_cast<std::int32_t>(scanStart));

    // Only fully visible lines are colored: the first one that is not ends the scanned text.
    const int bottom = adapter_.ClientRect().bottom() + 1;
    for (std::int32_t line = first; line < first + count; ++line) {
        const std::int32_t start = adapter_.LineStart(line);
        const qreal top = adapter_.CharTop(start);
        if (top >= 0 && top + lineHeight <= bottom) continue;
        return {fromPos, std::max(start, fromPos)};
    }
    const std::int32_t last = count <= 0 ? static_cast<std::int32_t>(scanStart) : first + count - 1;
    return {fromPos, adapter_.LineStart(last) + mirror_.LineLength(last)};
}

void TColorMemo::collectRecords(const ScanRange& range, std::int32_t selStart, std::int32_t selLength) {
    KeyList.MarkAllVacant();
    CoveredLow = -1;
    CoveredHigh = -1;
    const char* text = TextBuffer.get();
    const char* fromPos = text + range.FromPos;

    std::int32_t next = ScanHotSpots(0, text, fromPos, range.Limit, KeyList);
    if (WantTabs()) next = ScanTabs(next, text, fromPos, range.Limit, KeyList);
    if (RedrawAlways) {
        // The caret's line up to the caret, in the plain color wherever no key claims it.
        TKeyDescr& caretLine = KeyList.Take(next++);
        caretLine = TKeyDescr{adapter_.LineStart(adapter_.LineOfChar(selStart)), selStart, FontColor(), 0, 0};
        WidenCoveredRange(caretLine);
    }
    // Counted anew each time: an OnDraw handler may change the rules.
    for (std::int32_t i = 0; i < colorRules_.Count(); ++i) {
        TColorRule& rule = colorRules_.Items(i);
        if (rule.Enabled) next = ScanKeys(rule, next, text, fromPos, range.Limit, KeyList);
    }
    if (selLength > 0) {
        TKeyDescr& selection = KeyList.Take(next);
        selection = TKeyDescr{selStart, selStart + selLength - 1, 0, SelectionZOrder, 0};
        WidenCoveredRange(selection);
    }
}

bool TColorMemo::resolveRuns() {
    if (CoveredLow < 0 || CoveredHigh < CoveredLow) return false;
    // One entry per covered character, and an uncovered one that closes the last run.
    const std::int64_t needed = std::int64_t{CoveredHigh} - CoveredLow + 2;
    if (AttrMapSize < needed) {
        AttrMap.reset();
        AttrMap = std::make_unique<AttrEntry[]>(static_cast<size_t>(needed));
        AttrMapSize = static_cast<std::int32_t>(needed);
    }
    const std::span<AttrEntry> map(AttrMap.get(), static_cast<size_t>(needed));
    std::fill(map.begin(), map.end(), AttrEntry{});
    ResolveOverlaps(KeyList, CoveredLow, map.first(map.size() - 1));
    BuildRuns(map, CoveredLow, KeyList);
    return true;
}
