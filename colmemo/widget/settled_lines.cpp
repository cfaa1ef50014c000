/*
 * Compares the lines of one pass with those kept from the pass before, returns the numbers of the
 * equal ones and keeps the new lines instead.
 */
#include "colmemo/widget/settled_lines.h"

#include <algorithm>

namespace colmemo {

std::vector<std::int32_t> SettledLines::Settle(const ViewLook& view, std::vector<LineLook> lines) {
    std::vector<std::int32_t> same;
    if (view == view_) {
        auto before = lines_.begin();
        for (const LineLook& look : lines) {
            // Both lists ascend by line, so each search resumes where the last stopped.
            before =
                std::lower_bound(before, lines_.end(), look.line,
                                 [](const LineLook& known, std::int32_t line) { return known.line < line; });
            if (before != lines_.end() && *before == look) same.push_back(look.line);
        }
    }
    view_ = view;
    lines_ = std::move(lines);
    return same;
}

} // namespace colmemo
