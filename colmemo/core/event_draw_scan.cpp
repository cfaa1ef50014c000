// The event kind: the memo's OnDraw handler reports the runs.
#include "colmemo/core/key_scan_parts.h"

#include <algorithm>
#include <cstdint>

void ScanEventDraw(TColorRule& Rule, const ScannedText& Scanned, RunWriter& Writer) {
    TKeyScanHost* memo = Rule.Memo();
    if (!memo) return;
    const std::span<TKeyDescr> buffer = memo->DrawBuffer();
    if (buffer.empty()) return;
    std::fill(buffer.begin(), buffer.end(), TKeyDescr{});
    if (!memo->OnDraw) return;

    // A copy, so that a handler that replaces OnDraw does not destroy itself while it runs.
    const TDrawEvent onDraw = memo->OnDraw;
    std::int32_t itemsCount = 0;
    onDraw(Rule, Scanned.TextStart + Scanned.From, buffer, itemsCount);
    // A handler that changed ColorLimMax filled a buffer that no longer exists.
    const std::span<TKeyDescr> after = memo->DrawBuffer();
    if (after.data() != buffer.data() || after.size() != buffer.size()) return;

    const auto taken = static_cast<size_t>(
        std::clamp<std::int32_t>(itemsCount, 0, static_cast<std::int32_t>(buffer.size())));
    // Runs must lie in the scanned text; one reaching outside it would make the painter read
    // outside the text, so it is dropped.
    const std::int64_t length = static_cast<std::int64_t>(Scanned.Text.size() - Scanned.From);
    const auto inside = [length](std::int32_t offset) { return offset >= 0 && offset < length; };
    const auto from = static_cast<std::int32_t>(Scanned.From);
    for (const TKeyDescr& reported : buffer.first(taken)) {
        if (!inside(reported.KeyStart) || !inside(reported.KeyEnd)) continue;
        const std::uint8_t zOrder = reported.ZOrder != 0 ? reported.ZOrder : Rule.ZOrder;
        Writer.Write(reported.KeyStart + from, reported.KeyEnd + from, reported.KeyColor, zOrder, 0);
    }
}
