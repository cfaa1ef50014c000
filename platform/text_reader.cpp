/*
 * Walks one in-memory text with a single position, pos_, that moves only forward and stops at
 * end_. Lines and numbers share it, so the two kinds of read can be mixed.
 */
#include "platform/text_reader.h"

#include "platform/inout_error.h"
#include "platform/whole_number.h"

namespace platform {

namespace {
constexpr char CtrlZ = '\x1a';
constexpr char Cr = '\r';
constexpr char Lf = '\n';
} // namespace

TextReader::TextReader(std::string text, std::string path)
    : text_(std::move(text)), path_(std::move(path)), end_(text_.find(CtrlZ)) {
    if (end_ == std::string::npos) end_ = text_.size();
}

void TextReader::skipLineEnd() {
    if (pos_ < end_ && text_[pos_] == Cr) {
        ++pos_;
        if (pos_ < end_ && text_[pos_] == Lf) ++pos_;
    }
}

std::string TextReader::readLine() {
    size_t stop = text_.find(Cr, pos_);
    // A CR behind the Ctrl-Z does not count. "a\nb\r\nc" yields "a\nb" first, then "c".
    if (stop == std::string::npos || stop > end_) stop = end_;
    std::string line = text_.substr(pos_, stop - pos_);
    pos_ = stop;
    skipLineEnd();
    return line;
}

std::int32_t TextReader::readInteger() {
    while (pos_ < end_ && static_cast<unsigned char>(text_[pos_]) <= 0x20)
        ++pos_;
    const size_t wordStart = pos_;
    while (pos_<end_&& static_cast<unsigned char>(text_[pos_])> 0x20)
        ++pos_;
    std::int32_t value = 0;
    // An empty word means the text ran out, and value stays 0.
    if (pos_ > wordStart &&
        !ParseWholeNumber(std::string_view(text_).substr(wordStart, pos_ - wordStart), value))
        throw InOutError(InOutError::InvalidNumericFormat, path_, "Invalid numeric format");
    // Drops the rest of the line: "12 abc\r\n7" gives 12, and the next call gives 7.
    readLine();
    return value;
}

} // namespace platform
