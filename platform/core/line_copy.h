#pragma once
// The line rules of a text copy, applied to a text that comes in pieces of any size: every line
// goes out ending in CR LF, a LF right after a CR belongs to its line end, Ctrl-Z ends the text,
// and a last line without line end gets one. Never fails.
#include "platform/core/text_file.h"

#include <string>
#include <string_view>

namespace platform {

class LineCopy {
  public:
    explicit LineCopy(LineEnds lineEnds) : lineEnds_(lineEnds) {}

    // Appends to out the copy of the next piece; false once the text has ended at a Ctrl-Z, after
    // which further pieces count for nothing.
    bool add(std::string_view piece, std::string& out);
    // Appends the line end that a last line without one gets.
    void finish(std::string& out);

  private:
    LineEnds lineEnds_;
    // The last character was a CR: a LF that follows belongs to its line end.
    bool afterCr_ = false;
    // Characters were copied since the last line end.
    bool lineOpen_ = false;
    bool ended_ = false;
};

} // namespace platform
