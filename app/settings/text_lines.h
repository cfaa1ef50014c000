#pragma once
// The lines of an edited text with their line ends, so that an edit can keep every other byte.
// A line ends at CR, CR LF or a lone LF (the last one as Linux editors save). Never fails.
#include <cstddef>
#include <string_view>

struct TextLine {
    // The line without its line end.
    std::string_view text;
    // The line end as it stands: "\r\n", "\r", "\n", or empty for a last line without one.
    std::string_view end;
};

// The line that starts at pos, which must lie inside the text; pos moves past its line end.
// A text that ends with a line end has no empty line after it.
TextLine NextLine(std::string_view text, std::size_t& pos);
