/*
 * Copies each piece in runs between line ends, with three flags carrying the state from one piece
 * to the next; finish belongs after the last add.
 */
#include "platform/core/line_copy.h"

#include "platform/core/text_marks.h"

namespace platform {

bool LineCopy::add(std::string_view piece, std::string& out) {
    if (ended_) return false;
    size_t i = 0;
    // A CR LF may be split between pieces: "a\r" then "\nb" gives one line end, not two. An empty
    // piece leaves the flag set for the next one.
    if (afterCr_ && !piece.empty()) {
        afterCr_ = false;
        if (piece[0] == Lf) i = 1;
    }
    while (i < piece.size()) {
        // Plain characters go out in one run up to the next one that matters.
        size_t stop = i;
        // Under LineEnds::Cr a lone LF is an ordinary character.
        while (stop < piece.size() && piece[stop] != Cr && piece[stop] != CtrlZ &&
               (piece[stop] != Lf || lineEnds_ == LineEnds::Cr))
            ++stop;
        if (stop > i) {
            out.append(piece.substr(i, stop - i));
            lineOpen_ = true;
        }
        if (stop == piece.size()) break;
        if (piece[stop] == CtrlZ) {
            ended_ = true;
            return false;
        }
        out += "\r\n";
        lineOpen_ = false;
        i = stop + 1;
        if (piece[stop] == Cr) {
            if (i == piece.size())
                afterCr_ = true;
            else if (piece[i] == Lf)
                ++i;
        }
    }
    return true;
}

void LineCopy::finish(std::string& out) {
    if (lineOpen_) out += "\r\n";
    lineOpen_ = false;
}

} // namespace platform
