#include "platform/text_file.h"

#include "platform/inout_error.h"
#include "platform/whole_number.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t FlushThreshold = size_t{64} * 1024;

// Puts the file from in place of the file to, atomically: every reader, and a writer killed at any
// instant, sees either the old file or the whole new one. A plain rename over an existing file
// makes ext4 write the new file's data out at once (its auto_da_alloc safeguard), which costs more
// than a whole hand-off; exchanging the two names and then deleting the old file is as atomic and
// leaves the writing to the system's usual schedule.
int replaceFile(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    // ENOENT: nothing to replace yet. EINVAL: a file system that cannot exchange names.
    return ::rename(from.c_str(), to.c_str());
}

} // namespace

TextReader ReadTextFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) InOutError::raiseErrno(path);
    std::string text;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            errno = err;
            InOutError::raiseErrno(path);
        }
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return TextReader(std::move(text), path);
}

TextFileWriter::TextFileWriter(std::string path, Mode mode) : path_(std::move(path)), mode_(mode) {
    writtenPath_ = mode_ == Mode::ReplaceAtomically ? path_ + ".tmp" + std::to_string(::getpid()) : path_;
    fd_ = ::open(writtenPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) InOutError::raiseErrno(path_);
}

TextFileWriter::~TextFileWriter() {
    if (fd_ < 0) return;
    if (mode_ == Mode::Truncate) {
        // Keep what the caller wrote so far, as a plain file would.
        try {
            flush();
        } catch (const InOutError&) {
        }
    }
    ::close(fd_);
    if (mode_ == Mode::ReplaceAtomically) ::unlink(writtenPath_.c_str());
}

void TextFileWriter::writeLine(std::string_view line) {
    buffer_ += line;
    buffer_ += "\r\n";
    if (buffer_.size() >= FlushThreshold) flush();
}

void TextFileWriter::writeInteger(std::int32_t value) {
    writeLine(FormatWholeNumber(value));
}

void TextFileWriter::flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            buffer_.erase(0, done);
            InOutError::raiseErrno(path_);
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
}

void TextFileWriter::commit() {
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        if (mode_ == Mode::ReplaceAtomically) ::unlink(writtenPath_.c_str());
        errno = err;
        InOutError::raiseErrno(path_);
    }
    if (mode_ == Mode::ReplaceAtomically && replaceFile(writtenPath_, path_) != 0) {
        const int err = errno;
        ::unlink(writtenPath_.c_str());
        errno = err;
        InOutError::raiseErrno(path_);
    }
}

} // namespace platform
