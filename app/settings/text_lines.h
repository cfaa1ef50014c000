#pragma once
// The lines of an edited text with their line ends, so that an edit can keep every other byte.
// A line ends at CR, CR LF or a lone LF (the last one as Linux editors save). Never fails.
#include <string_view>
#include <vector>

struct TextLine {
    // The line without its line end.
    std::string_view text;
    // The line end as it stands: "\r\n", "\r", "\n", or empty for a last line without one.
    std::string_view end;
};

// The lines in order; a text that ends with a line end has no empty line after it.
std::vector<TextLine> SplitLines(std::string_view text);
