/*
 * Presents the adapter's text as a list of lines, storing none itself.
 */
#include "colmemo/widget/memo_lines.h"

#include "colmemo/widget/memo_adapter.h"

std::int32_t TMemoLines::Count() const {
    return adapter_.LineCount();
}

std::string TMemoLines::operator[](std::int32_t Index) const {
    return adapter_.LineText(Index);
}

void TMemoLines::Clear() {
    adapter_.SetText({});
}

void TMemoLines::Add(std::string_view S) {
    const std::int32_t index = Count();
    const std::int32_t start = adapter_.LineStart(index);
    if (start >= 0) {
        std::string line(S);
        line += "\r\n";
        adapter_.InsertText(start, line);
        return;
    }
    // The last line has no line break: the new line goes after one.
    std::string line = "\r\n";
    line += S;
    adapter_.InsertText(adapter_.TextLength(), line);
}
