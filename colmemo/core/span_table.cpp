/*
 * Parses rule lines into the fixed table that the span scans read. Both public functions share one
 * template that clears the table and pairs lines with entries by position; they differ only in the
 * parser passed to it. Since the table is cleared first, a parser may return early or leave fields
 * unset.
 */
#include "colmemo/core/span_table.h"

#include "colmemo/core/rule_line_text.h"
#include "colmemo/core/text_to_color.h"

#include <algorithm>
#include <string_view>

namespace {

// Keeps at most six characters, so "<script" becomes "<scrip". The zero fill covers the seventh
// place too, which keeps the key zero-ended.
void setKey(char (&key)[SpanKeyMaxLength + 1], std::string_view text) {
    text = text.substr(0, SpanKeyMaxLength);
    std::fill(std::begin(key), std::end(key), '\0');
    std::copy(text.begin(), text.end(), key);
}

TColor colorOf(std::string_view colorText, TColor defKeyColor) {
    return IsBlankText(colorText) ? defKeyColor : TextToColor(colorText);
}

void clear(std::span<TSpanEntry> table) {
    std::fill(table.begin(), table.end(), TSpanEntry{});
}

void fillBeginEnd(TSpanEntry& entry, std::string_view line, TColor defKeyColor) {
    size_t first = line.find(';');
    if (first == std::string_view::npos || first == 0) return;
    setKey(entry.BeginKey, line.substr(0, first));
    std::string_view rest = line.substr(first + 1);
    size_t second = rest.find(';');
    // Without a second semicolon the count is npos, and all of the rest becomes the end key.
    setKey(entry.EndKey, rest.substr(0, second));
    entry.Color =
        colorOf(second == std::string_view::npos ? std::string_view() : rest.substr(second + 1), defKeyColor);
}

// "//;green" gives the key "//" in green, and ";;green" the key ";" in green. A line of neither
// shape is a key as a whole, with the default color.
void fillLineEnd(TSpanEntry& entry, std::string_view line, TColor defKeyColor) {
    std::string_view beginKey = line;
    std::string_view colorText;
    size_t first = line.find(';');
    if (first != std::string_view::npos && first > 0) {
        beginKey = line.substr(0, first);
        colorText = line.substr(first + 1);
    } else if (first == 0 && line.size() > 1 && line[1] == ';') {
        beginKey = line.substr(0, 1);
        colorText = line.substr(2);
    }
    setKey(entry.BeginKey, beginKey);
    entry.Color = colorOf(colorText, defKeyColor);
}

template <class FillEntry>
void fillTable(std::span<TSpanEntry> table, const std::vector<std::string>& lines, TColor defKeyColor,
               FillEntry fillEntry) {
    clear(table);
    // Neither a short list nor a short table is overrun; entries without a line stay empty.
    size_t filled = std::min(table.size(), lines.size());
    for (size_t i = 0; i < filled; ++i)
        fillEntry(table[i], lines[i], defKeyColor);
}

} // namespace

void FillBeginEndSpans(std::span<TSpanEntry> Table, const std::vector<std::string>& Lines,
                       TColor DefKeyColor) {
    fillTable(Table, Lines, DefKeyColor, fillBeginEnd);
}

void FillLineEndSpans(std::span<TSpanEntry> Table, const std::vector<std::string>& Lines,
                      TColor DefKeyColor) {
    fillTable(Table, Lines, DefKeyColor, fillLineEnd);
}
