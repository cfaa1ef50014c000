/*
 * Reads regular files into a TextReader, whole or piece by piece, and writes files through a
 * memory buffer. The writer's methods collect bytes in buffer_, flush hands them to the file
 * itself or to a replacement's temporary file, and commit or commitAs finishes the work. Without a
 * commit, Truncate mode still writes out the rest on destruction, while the other modes lose their
 * temporary file. The two line copiers pass raw pieces through LineCopy into such a writer.
 */
#include "platform/core/text_file.h"

#include "platform/core/inout_error.h"
#include "platform/core/interrupted.h"
#include "platform/core/line_copy.h"
#include "platform/core/regular_file.h"
#include "platform/core/whole_number.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t FlushThreshold = size_t{64} * 1024;
constexpr size_t ReadPiece = size_t{64} * 1024;

// Shared: a streaming reader's source holds it.
std::shared_ptr<Descriptor> openRegularFile(const std::string& path) {
    return std::make_shared<Descriptor>(OpenRegularFile(path, O_RDONLY));
}

// Appends up to one piece read from fd; false at the end of the file.
bool readPiece(int fd, const std::string& name, std::string& text) {
    const size_t size = text.size();
    // The string first grows by a whole piece so that read can fill it in place, then shrinks to
    // what arrived. With 100 bytes held and 10 read, its size goes from 100 to 65636 to 110.
    text.resize(size + ReadPiece);
    for (;;) {
        const ssize_t n = Uninterrupted([&] { return ::read(fd, text.data() + size, ReadPiece); });
        if (n >= 0) {
            text.resize(size + static_cast<size_t>(n));
            return n > 0;
        }
        if (errno == EINTR) continue;
        text.resize(size);
        InOutError::raiseErrno(name);
    }
}

void copyLines(int fd, const std::string& name, TextFileWriter& target, LineEnds lineEnds) {
    LineCopy copy(lineEnds);
    std::string piece, out;
    for (;;) {
        piece.clear();
        if (!readPiece(fd, name, piece)) break;
        out.clear();
        // Once add returns false the rest of the input stays unread, but finish still runs and its
        // output is written too.
        const bool more = copy.add(piece, out);
        target.write(out);
        if (!more) break;
    }
    out.clear();
    copy.finish(out);
    target.write(out);
}

} // namespace

TextReader ReadTextFile(const std::string& path) {
    const auto file = openRegularFile(path);
    std::string text;
    while (readPiece(file->get(), path, text)) {
    }
    return TextReader(std::move(text), path);
}

namespace {

TextReader streamingReader(const std::shared_ptr<Descriptor>& file, const std::string& path) {
    // The lambda shares ownership of the descriptor, so the file stays open after this function
    // returns. TextReader drops its source at the end of the text or at a Ctrl-Z, which releases
    // that share.
    return TextReader([file, path](std::string& text) { return readPiece(file->get(), path, text); }, path);
}

} // namespace

TextReader OpenTextFile(const std::string& path) {
    return streamingReader(openRegularFile(path), path);
}

std::optional<TextReader> OpenTextFileIfPresent(const std::string& path) {
    auto file = std::make_shared<Descriptor>(OpenRegularFileIfPresent(path));
    if (!file->isOpen()) return std::nullopt;
    return streamingReader(file, path);
}

TextFileWriter::TextFileWriter(std::string path, Mode mode, const std::string& temporaryFolder)
    : path_(std::move(path)), mode_(mode) {
    if (mode_ != Mode::Truncate) {
        replacement_ = std::make_unique<ReplacementFile>(path_, temporaryFolder);
        return;
    }
    file_ = OpenRegularFile(path_, O_WRONLY | O_CREAT | O_TRUNC);
}

TextFileWriter::~TextFileWriter() {
    // After a successful commit the file is closed, so nothing is left to do here. An exception
    // leaving a destructor would end the process, hence a failed write is swallowed.
    if (mode_ == Mode::Truncate && file_.isOpen()) {
        // Keep what the caller wrote so far, as a plain file would.
        try {
            flush();
        } catch (const InOutError&) {
        }
    }
}

int TextFileWriter::descriptor() const {
    return replacement_ ? replacement_->descriptor() : file_.get();
}

void TextFileWriter::write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= FlushThreshold) flush();
}

void TextFileWriter::writeLine(std::string_view line) {
    // Added without a size check, so that the line and its CR LF are both in the buffer before
    // write decides whether to flush.
    buffer_ += line;
    write("\r\n");
}

void TextFileWriter::writeInteger(std::int32_t value) {
    writeLine(FormatWholeNumber(value));
}

void TextFileWriter::flush() {
    // The system may take fewer bytes than offered. If 4096 of 65536 go out first, the next round
    // offers the remaining 61440 from offset 4096.
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = Uninterrupted(
            [&] { return ::write(descriptor(), buffer_.data() + done, buffer_.size() - done); });
        if (n < 0) {
            if (errno == EINTR) continue;
            // Forgets the bytes that did reach the file, so that a later flush, such as the
            // destructor's, does not write them twice.
            buffer_.erase(0, done);
            InOutError::raiseErrno(path_);
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
}

void TextFileWriter::commit() {
    commitAs(path_);
}

void TextFileWriter::commitAs(const std::string& path) {
    // Must come first: neither the close nor the replacement knows of bytes still in buffer_.
    flush();
    if (mode_ == Mode::Truncate) {
        if (!file_.close()) InOutError::raiseErrno(path);
        return;
    }
    replacement_->replace(path, mode_ == Mode::ReplaceDurably ? Durability::SyncedBeforeRename
                                                              : Durability::Scheduled);
}

void CopyTextLines(const std::string& path, TextFileWriter& target, LineEnds lineEnds) {
    // A plain open: a FIFO given as the message waits here for its writer, like a pipe.
    const Descriptor file(
        Uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }));
    if (!file.isOpen()) InOutError::raiseErrno(path);
    copyLines(file.get(), path, target, lineEnds);
}

void CopyStandardInputLines(TextFileWriter& target, LineEnds lineEnds) {
    copyLines(STDIN_FILENO, "standard input", target, lineEnds);
}

} // namespace platform
