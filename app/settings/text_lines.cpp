#include "app/settings/text_lines.h"

TextLine NextLine(std::string_view text, std::size_t& pos) {
    const size_t start = pos;
    // A plain loop: find_first_of looks each character up in the set with a call of its own.
    size_t stop = start;
    while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n')
        ++stop;
    const size_t endLength = stop == text.size() ? 0 : text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
    pos = stop + endLength;
    return {text.substr(start, stop - start), text.substr(stop, endLength)};
}
