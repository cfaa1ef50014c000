/*
 * Cuts lines and numbers out of one buffer, in which pos_ marks the next unread character and end_
 * the end of the usable text. The reading methods scan up to end_ and call pull when they need
 * more; pull may drop consumed text, appends a piece and moves end_. A text given whole is marked
 * as ended at once, so pull adds nothing to it. Because pull can shift the buffer, an index into
 * text_ must not be kept across a call.
 */
#include "platform/core/text_reader.h"

#include "platform/core/inout_error.h"
#include "platform/core/text_marks.h"
#include "platform/core/whole_number.h"

#include <algorithm>

namespace platform {

namespace {
// Above this much read text the buffer gives up what lies before the position.
constexpr size_t KeepReadText = size_t{64} * 1024;
} // namespace

TextReader::TextReader(std::string text, std::string path) : text_(std::move(text)), path_(std::move(path)) {
    // What follows a Ctrl-Z stays in text_ here, so the line methods must check each search result
    // against end_.
    end_ = text_.find(CtrlZ);
    if (end_ == std::string::npos) end_ = text_.size();
    ended_ = true;
}

TextReader::TextReader(Source source, std::string path)
    : source_(std::move(source)), path_(std::move(path)) {}

bool TextReader::pull() const {
    if (ended_) return false;
    // Erasing moves all the remaining text, so it waits until more than 64 KiB lies behind the
    // position. With pos_ 70000 and end_ 70010, they become 0 and 10.
    if (pos_ > KeepReadText) {
        text_.erase(0, pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    const size_t before = text_.size();
    while (text_.size() == before) {
        if (!source_(text_)) {
            ended_ = true;
            source_ = nullptr;
            return false;
        }
    }
    // A piece that opens with Ctrl-Z makes pull return true without a new character. Callers
    // therefore loop, and the next call gives false.
    const size_t ctrlZ = text_.find(CtrlZ, before);
    if (ctrlZ != std::string::npos) {
        // Nothing after a Ctrl-Z is ever read.
        text_.resize(ctrlZ);
        ended_ = true;
        source_ = nullptr;
    }
    end_ = text_.size();
    return true;
}

bool TextReader::has(size_t ahead) const {
    while (pos_ + ahead >= end_)
        if (!pull()) return false;
    return true;
}

bool TextReader::atEnd() const {
    return !has(0);
}

void TextReader::skipLineEnd() {
    if (has(0) && text_[pos_] == Cr) {
        ++pos_;
        // This has may pull, so a CR that ends one piece and a LF that opens the next still form
        // one line end.
        if (has(0) && text_[pos_] == Lf) ++pos_;
    }
}

std::string TextReader::readLine() {
    size_t scanned = 0;
    for (;;) {
        const size_t stop = text_.find(Cr, pos_ + scanned);
        if (stop != std::string::npos && stop < end_) {
            std::string line = text_.substr(pos_, stop - pos_);
            pos_ = stop;
            skipLineEnd();
            return line;
        }
        // pull() may move the text to the front of the buffer: keep the offset, not the index.
        scanned = end_ - pos_;
        if (!pull()) break;
    }
    std::string line = text_.substr(pos_, end_ - pos_);
    pos_ = end_;
    return line;
}

std::string TextReader::readLineCut(size_t limit) {
    std::string line;
    for (;;) {
        const size_t stop = text_.find(Cr, pos_);
        const size_t lineEnd = stop != std::string::npos && stop < end_ ? stop : end_;
        if (line.size() < limit) line.append(text_, pos_, std::min(lineEnd - pos_, limit - line.size()));
        // Past what was scanned, so that the next pull may give it up.
        pos_ = lineEnd;
        if (lineEnd < end_) {
            skipLineEnd();
            return line;
        }
        if (!pull()) return line;
    }
}

std::string TextReader::readMailLine(std::size_t limit) {
    std::string line;
    while (has(0)) {
        // Without a match the search gives npos, the largest size_t, which min turns into end_.
        const size_t stop = std::min(text_.find_first_of("\r\n", pos_), end_);
        if (line.size() < limit) line.append(text_, pos_, std::min(stop - pos_, limit - line.size()));
        pos_ = stop;
        // The line may go on in the next piece: has(0) fetches it or ends the loop.
        if (stop == end_) continue;
        if (text_[pos_] == Lf)
            ++pos_;
        else
            skipLineEnd();
        return line;
    }
    return line;
}

std::int32_t TextReader::readInteger() {
    while (has(0) && static_cast<unsigned char>(text_[pos_]) <= 0x20)
        ++pos_;
    std::string word;
    while (has(0) && static_cast<unsigned char>(text_[pos_]) > 0x20)
        word += text_[pos_++];
    std::int32_t value = 0;
    if (!word.empty() && !ParseWholeNumber(word, value))
        throw InOutError(InOutError::InvalidNumericFormat, path_, "Invalid numeric format");
    // Also consumes the line end, so after "12 abc" the result is 12 and the next read starts on
    // the following line.
    readLine();
    return value;
}

} // namespace platform
