#pragma once
// Reads the system's 8-bit texts by its line rules: a line ends at CR, a LF right after that CR
// belongs to the line end, any other LF is an ordinary character, and Ctrl-Z ends the text.
// Never fails on a text in memory, except readInteger on a word that is not a whole number
// (InOutError 106); a reader that pulls its text from a file raises that file's read errors too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class TextReader {
  public:
    // Appends the next piece of the text to text; false, appending nothing, at its end.
    using Source = std::function<bool(std::string& text)>;

    // path names the text in errors.
    TextReader(std::string text, std::string path);
    // Pulls the text from source piece by piece, as far as the lines read need it, so that
    // reading the head of a long file holds only that head and the current line.
    TextReader(Source source, std::string path);

    // True when no character is left before the end of the text (or a Ctrl-Z).
    bool atEnd() const;

    // The next line without its line end; empty at the end of the text.
    std::string readLine();
    // The same line, of which only the first limit bytes are kept: the rest is read and dropped
    // as it streams, so a line of any length holds no more than the limit and one piece.
    std::string readLineCut(size_t limit);

    // The next line of mail, whose lines end at LF, CR LF or CR, without its line end; of a
    // longer line only its first limit characters, the rest skipped unread into memory. Empty at
    // the end of the text.
    std::string readMailLine(std::size_t limit);

    // The next word as a whole number, skipping characters 0x00 to 0x20 before it (line ends
    // included), then the rest of its line. Only such characters left: 0.
    std::int32_t readInteger();

  private:
    // Makes the character at pos_ + ahead available when the text has one; false otherwise.
    bool has(size_t ahead) const;
    // Drops what was read, then appends the next piece; false at the end of the text.
    bool pull() const;
    void skipLineEnd();

    // The buffer grows from the source while a const atEnd() looks ahead.
    mutable Source source_;
    mutable std::string text_;
    std::string path_;
    mutable size_t pos_ = 0;
    // Where the text ends inside text_: its size, or the position of the first Ctrl-Z.
    mutable size_t end_ = 0;
    mutable bool ended_ = false;
};

} // namespace platform
