/*
 * Keeps the registered cursors in one map made at first use, so that registering does not depend
 * on static initialization order.
 */
#include "colmemo/widget/cursor_table.h"

#include <map>

namespace colmemo {

namespace {

std::map<TCursor, QCursor>& cursors() {
    static std::map<TCursor, QCursor> table;
    return table;
}

} // namespace

void RegisterCursor(TCursor number, const QCursor& cursor) {
    // Number 0 is never stored, so CursorOf finds none for it.
    if (number != crDefault) cursors()[number] = cursor;
}

std::optional<QCursor> CursorOf(TCursor number) {
    const auto found = cursors().find(number);
    if (found == cursors().end()) return std::nullopt;
    return found->second;
}

} // namespace colmemo
