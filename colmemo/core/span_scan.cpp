// The span kinds: from a begin key to the end of its line, and from a begin key to its end key.
#include "colmemo/core/key_scan_parts.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int32_t notFound = -1;
constexpr std::int32_t notSearched = -2;

// The entries that the scanner looks at: up to the first one with an empty BeginKey.
std::span<TSpanEntry> activeEntries(TColorRule& rule) {
    std::span<TSpanEntry> table = rule.SpanTable();
    auto end =
        std::find_if(table.begin(), table.end(), [](const TSpanEntry& e) { return e.BeginKey[0] == '\0'; });
    return table.first(static_cast<size_t>(end - table.begin()));
}

// The entry whose BeginKey occurs leftmost at or after pos (the first in the table on a tie), or
// null. An entry's FoundAt stays valid while it is at or after pos, and an entry not found stays
// not found, so only the entries passed by pos are searched again.
TSpanEntry* findSpan(std::span<TSpanEntry> entries, const ScannedText& scanned, size_t pos) {
    TSpanEntry* winner = nullptr;
    for (TSpanEntry& entry : entries) {
        if (entry.FoundAt == notFound) continue;
        if (entry.FoundAt < 0 || static_cast<size_t>(entry.FoundAt) < pos) {
            size_t at = scanned.Find(entry.Begin(), pos);
            entry.FoundAt = at == std::string_view::npos ? notFound : static_cast<std::int32_t>(at);
            if (entry.FoundAt == notFound) continue;
        }
        if (!winner || entry.FoundAt < winner->FoundAt) winner = &entry;
    }
    return winner;
}

std::span<TSpanEntry> startSearch(TColorRule& rule) {
    std::span<TSpanEntry> entries = activeEntries(rule);
    for (TSpanEntry& entry : entries)
        entry.FoundAt = notSearched;
    return entries;
}

} // namespace

void ScanBeginLineEnd(TColorRule& Rule, const ScannedText& Scanned, RunWriter& Writer) {
    std::span<TSpanEntry> entries = startSearch(Rule);
    const size_t limit = Scanned.Text.size();
    size_t pos = Scanned.From;
    while (TSpanEntry* entry = findSpan(entries, Scanned, pos)) {
        const size_t begin = static_cast<size_t>(entry->FoundAt);
        size_t lineEnd = Scanned.Find("\r\n", begin);
        if (lineEnd == std::string_view::npos) lineEnd = limit;
        // An end key (left by a begin/end list) lengthens the run, but never past the text.
        const std::int64_t end =
            static_cast<std::int64_t>(std::min(lineEnd + entry->End().size(), limit)) - 1;
        Writer.Write(static_cast<std::int32_t>(begin), static_cast<std::int32_t>(end), entry->Color,
                     Rule.ZOrder, 0);
        pos = lineEnd + 1;
        if (pos > limit) break;
    }
}

void ScanBeginEnd(TColorRule& Rule, const ScannedText& Scanned, RunWriter& Writer) {
    std::span<TSpanEntry> entries = startSearch(Rule);
    const size_t limit = Scanned.Text.size();
    size_t pos = Scanned.From;
    while (TSpanEntry* entry = findSpan(entries, Scanned, pos)) {
        const size_t begin = static_cast<size_t>(entry->FoundAt);
        const size_t endKey = Scanned.Find(entry->End(), begin + 1);
        if (endKey == std::string_view::npos) {
            // An unclosed span gives no run and ends the rule's scan.
            Writer.Abandon(Rule.ZOrder);
            return;
        }
        const size_t end = endKey + entry->End().size() - 1;
        Writer.Write(static_cast<std::int32_t>(begin), static_cast<std::int32_t>(end), entry->Color,
                     Rule.ZOrder, 0);
        pos = endKey + 1;
        if (pos > limit) break;
    }
}
