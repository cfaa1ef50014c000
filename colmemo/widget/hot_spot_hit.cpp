/*
 * Splits a line at a column and judges the hot spot from the markers on either side. The part
 * after the column decides whether there is one; the part before it only supplies the beginning of
 * the text.
 */
#include "colmemo/widget/hot_spot_hit.h"

namespace {

struct Tail {
    std::string_view Head; // the line before column
    std::string_view Text; // from column to the line's end
    size_t End;            // offset in Text of the first end marker, npos when none
};

Tail tailAt(std::string_view line, size_t column, char endChar) {
    // A column past the end splits at the end: Text is empty, no end marker is found, and the
    // answer is no.
    const size_t split = column < line.size() ? column : line.size();
    Tail tail{line.substr(0, split), line.substr(split), std::string_view::npos};
    tail.End = tail.Text.find(endChar);
    return tail;
}

bool over(const Tail& tail, char beginChar, char endChar) {
    if (tail.End == std::string_view::npos) return false;
    const size_t begin = tail.Text.find(beginChar);
    // In "a<b>c", column 2 leaves "b>c" with no begin marker: over. Column 0 finds '<' at 1 before
    // '>' at 3: not over. With equal markers both searches stop at the same place, so begin > End
    // could never hold and the last test decides.
    return begin == std::string_view::npos || begin > tail.End || beginChar == endChar;
}

} // namespace

bool IsOverHotSpot(std::string_view Line, std::size_t Column, char BeginChar, char EndChar) {
    return over(tailAt(Line, Column, EndChar), BeginChar, EndChar);
}

std::optional<std::string> HotSpotTextAt(std::string_view Line, std::size_t Column, char BeginChar,
                                         char EndChar) {
    const Tail tail = tailAt(Line, Column, EndChar);
    if (!over(tail, BeginChar, EndChar)) return std::nullopt;
    const size_t lastBegin = tail.Head.rfind(BeginChar);
    const std::string_view before =
        lastBegin == std::string_view::npos ? tail.Head : tail.Head.substr(lastBegin + 1);
    std::string text(before);
    text += tail.Text.substr(0, tail.End);
    return text;
}
