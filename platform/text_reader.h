#pragma once
// Reads the system's 8-bit texts by its line rules: a line ends at CR, a LF right after that CR
// belongs to the line end, any other LF is an ordinary character, and Ctrl-Z ends the text.
// Never fails, except readInteger on a word that is not a whole number (InOutError 106).
#include <cstdint>
#include <string>

namespace platform {

class TextReader {
  public:
    // path names the text in errors.
    TextReader(std::string text, std::string path);

    // True when no character is left before the end of the text (or a Ctrl-Z).
    bool atEnd() const { return pos_ >= end_; }

    // The next line without its line end; empty at the end of the text.
    std::string readLine();

    // The next word as a whole number, skipping characters 0x00 to 0x20 before it (line ends
    // included), then the rest of its line. Only such characters left: 0.
    std::int32_t readInteger();

  private:
    void skipLineEnd();

    std::string text_;
    std::string path_;
    size_t pos_ = 0;
    size_t end_;
};

} // namespace platform
