#include "platform/core/text_file.h"

#include "platform/core/inout_error.h"
#include "platform/core/interrupted.h"
#include "platform/core/line_copy.h"
#include "platform/core/whole_number.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t FlushThreshold = size_t{64} * 1024;
constexpr size_t ReadPiece = size_t{64} * 1024;

[[noreturn]] void raiseNotRegular(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) throw InOutError(EISDIR, path, "Is a directory");
    throw InOutError(EINVAL, path, "Not a regular file");
}

// Closes the descriptor with the last owner: a streaming reader's source holds it.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() { CloseDescriptor(fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// O_NONBLOCK: opening a FIFO or a device must not wait for its other end; such a file is then
// refused before anything is read from it.
std::shared_ptr<Descriptor> openRegularFile(const std::string& path) {
    const int fd =
        Uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0) InOutError::raiseErrno(path);
    auto file = std::make_shared<Descriptor>(fd);
    struct stat st {};
    if (Uninterrupted([&] { return ::fstat(fd, &st); }) != 0) InOutError::raiseErrno(path);
    if (!S_ISREG(st.st_mode)) raiseNotRegular(path, st);
    return file;
}

// Appends up to one piece read from fd; false at the end of the file.
bool readPiece(int fd, const std::string& name, std::string& text) {
    const size_t size = text.size();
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
        const bool more = copy.add(piece, out);
        target.write(out);
        if (!more) break;
    }
    out.clear();
    copy.finish(out);
    target.write(out);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A rename would replace a file in the way whatever its mode: refuse what this user may not write.
void checkReplaceable(const std::string& path) {
    struct stat st {};
    if (Uninterrupted([&] { return ::stat(path.c_str(), &st); }) != 0) {
        if (errno == ENOENT) return;
        InOutError::raiseErrno(path);
    }
    if (!S_ISREG(st.st_mode)) raiseNotRegular(path, st);
    if (Uninterrupted([&] { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS); }) != 0)
        InOutError::raiseErrno(path);
}

// Puts the file from in place of the file to, atomically: every reader, and a writer killed at any
// instant, sees either the old file or the whole new one. A plain rename over an existing file
// makes ext4 write the new file's data out at once (its auto_da_alloc safeguard), which costs more
// than a whole hand-off; exchanging the two names and then deleting the old file is as atomic and
// leaves the writing to the system's usual schedule.
int replaceFile(const std::string& from, const std::string& to) {
    if (Uninterrupted([&] {
            return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
        }) == 0) {
        Uninterrupted([&] { return ::unlink(from.c_str()); });
        return 0;
    }
    // ENOENT: nothing to replace yet. EINVAL: a file system that cannot exchange names.
    return Uninterrupted([&] { return ::rename(from.c_str(), to.c_str()); });
}

} // namespace

TextReader ReadTextFile(const std::string& path) {
    const auto file = openRegularFile(path);
    std::string text;
    while (readPiece(file->fd, path, text)) {
    }
    return TextReader(std::move(text), path);
}

TextReader OpenTextFile(const std::string& path) {
    auto file = openRegularFile(path);
    return TextReader([file, path](std::string& text) { return readPiece(file->fd, path, text); }, path);
}

TextFileWriter::TextFileWriter(std::string path, Mode mode, const std::string& temporaryFolder)
    : path_(std::move(path)), mode_(mode) {
    if (mode_ == Mode::ReplaceAtomically) {
        openTemporaryFile(temporaryFolder);
        return;
    }
    writtenPath_ = path_;
    fd_ = Uninterrupted([&] {
        return ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    });
    if (fd_ < 0) InOutError::raiseErrno(path_);
    struct stat st {};
    if (Uninterrupted([&] { return ::fstat(fd_, &st); }) != 0 || !S_ISREG(st.st_mode)) {
        const int fd = fd_;
        fd_ = -1;
        CloseDescriptor(fd);
        raiseNotRegular(path_, st);
    }
}

void TextFileWriter::openTemporaryFile(const std::string& temporaryFolder) {
    std::string name = path_;
    if (!temporaryFolder.empty()) {
        const size_t slash = path_.find_last_of('/');
        name = temporaryFolder + "/" + (slash == std::string::npos ? path_ : path_.substr(slash + 1));
    }
    writtenPath_ = name + ".tmp" + std::to_string(::getpid());
    for (;;) {
        const int fd = Uninterrupted([&] {
            return ::open(writtenPath_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        });
        if (fd < 0) InOutError::raiseErrno(path_);
        // The lock tells whoever clears abandoned files that this one has a writer. Between the
        // open and the lock a clean-up may take the file away: then the name no longer leads to
        // the locked file, and the file is made anew.
        struct stat opened {};
        struct stat named {};
        if (Uninterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0 &&
            Uninterrupted([&] { return ::fstat(fd, &opened); }) == 0 &&
            Uninterrupted([&] { return ::stat(writtenPath_.c_str(), &named); }) == 0 &&
            sameFile(opened, named)) {
            // Only a file left by an earlier process of the same id has content. Truncating an
            // empty file would not be free: ext4 then writes the new data out at close.
            if (opened.st_size > 0 && Uninterrupted([&] { return ::ftruncate(fd, 0); }) != 0) {
                const int err = errno;
                CloseDescriptor(fd);
                Uninterrupted([&] { return ::unlink(writtenPath_.c_str()); });
                errno = err;
                InOutError::raiseErrno(path_);
            }
            fd_ = fd;
            return;
        }
        CloseDescriptor(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
    if (mode_ == Mode::ReplaceAtomically) Uninterrupted([&] { return ::unlink(writtenPath_.c_str()); });
    CloseDescriptor(fd_);
}

void TextFileWriter::write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= FlushThreshold) flush();
}

void TextFileWriter::writeLine(std::string_view line) {
    buffer_ += line;
    write("\r\n");
}

void TextFileWriter::writeInteger(std::int32_t value) {
    writeLine(FormatWholeNumber(value));
}

void TextFileWriter::flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n =
            Uninterrupted([&] { return ::write(fd_, buffer_.data() + done, buffer_.size() - done); });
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
    commitAs(path_);
}

void TextFileWriter::commitAs(const std::string& path) {
    flush();
    if (mode_ == Mode::ReplaceAtomically) checkReplaceable(path);
    const int fd = fd_;
    fd_ = -1;
    // The temporary file stays locked until it has its place: a second descriptor keeps the
    // lock while the close reports the write's own errors (as a network file system gives them).
    const int lock = mode_ == Mode::ReplaceAtomically ? Uninterrupted([&] { return ::dup(fd); }) : -1;
    auto fail = [&](int err) {
        if (mode_ == Mode::ReplaceAtomically) Uninterrupted([&] { return ::unlink(writtenPath_.c_str()); });
        if (lock >= 0) CloseDescriptor(lock);
        errno = err;
        InOutError::raiseErrno(path);
    };
    if (mode_ == Mode::ReplaceAtomically && lock < 0) {
        const int err = errno;
        CloseDescriptor(fd);
        fail(err);
    }
    if (CloseDescriptor(fd) != 0) fail(errno);
    if (mode_ == Mode::ReplaceAtomically && replaceFile(writtenPath_, path) != 0) fail(errno);
    if (lock >= 0) CloseDescriptor(lock);
}

void CopyTextLines(const std::string& path, TextFileWriter& target, LineEnds lineEnds) {
    // A plain open: a FIFO given as the message waits here for its writer, like a pipe.
    const int fd = Uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0) InOutError::raiseErrno(path);
    const Descriptor file(fd);
    copyLines(fd, path, target, lineEnds);
}

void CopyStandardInputLines(TextFileWriter& target, LineEnds lineEnds) {
    copyLines(STDIN_FILENO, "standard input", target, lineEnds);
}

bool RemoveAbandonedTemporaryFile(const std::string& path) {
    const int fd = Uninterrupted(
        [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0) return false;
    const Descriptor file(fd);
    struct stat opened {};
    struct stat named {};
    if (Uninterrupted([&] { return ::fstat(fd, &opened); }) != 0 || !S_ISREG(opened.st_mode)) return false;
    // A live writer holds the lock for as long as the file grows.
    if (Uninterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) return false;
    if (Uninterrupted([&] { return ::stat(path.c_str(), &named); }) != 0 || !sameFile(opened, named))
        return false;
    return Uninterrupted([&] { return ::unlink(path.c_str()); }) == 0;
}

} // namespace platform
