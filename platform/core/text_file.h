#pragma once
// Text files of the system: reading by the line rules of TextReader, writing with CR LF line ends.
// Every failing open, read, write or close raises InOutError. A file that is not a regular file
// (a folder, a FIFO, a device) is an error of its own, never an open or a read that waits.
#include "platform/core/descriptor.h"
#include "platform/core/replacement_file.h"
#include "platform/core/text_reader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file.
TextReader ReadTextFile(const std::string& path);

// Reads the file piece by piece as the lines are asked for; the file stays open as long as the
// reader. Costs only what is read: the head of a long file reads only that head.
TextReader OpenTextFile(const std::string& path);

// As OpenTextFile, or nothing when the file does not exist.
std::optional<TextReader> OpenTextFileIfPresent(const std::string& path);

class TextFileWriter {
  public:
    enum class Mode {
        // Creates or truncates the file at once; what was written before a failure stays.
        Truncate,
        // Writes a ReplacementFile and puts it in place on commit, so readers and a killed
        // writer leave either the old file or the whole new one.
        ReplaceAtomically,
        // As ReplaceAtomically, and the new file reaches the disk before it takes the old one's
        // place: for files that hold the user's own choices.
        ReplaceDurably,
    };

    // Files are created with mode 0600: they hold the user's mail and settings. The temporary
    // file of atomic mode lies beside the file, or in temporaryFolder on the same file system.
    TextFileWriter(std::string path, Mode mode, const std::string& temporaryFolder = {});
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Appends the bytes as they are.
    void write(std::string_view bytes);
    // Appends the line and CR LF.
    void writeLine(std::string_view line);
    // Appends the number in decimal and CR LF.
    void writeInteger(std::int32_t value);
    // Writes out, closes and (atomic mode) renames into place. A file in the way that this user
    // may not write, or that is no regular file, raises the error with its path and stays.
    void commit();
    // Atomic mode: as commit, but puts the file in place at path instead.
    void commitAs(const std::string& path);

  private:
    void flush();
    int descriptor() const;

    std::string path_;
    Mode mode_;
    // Truncate mode: the file itself; the other modes write their replacement's temporary file.
    Descriptor file_;
    std::unique_ptr<ReplacementFile> replacement_;
    std::string buffer_;
};

enum class LineEnds {
    // The system's rule: a line ends at CR, a lone LF is an ordinary character.
    Cr,
    // For text that comes through a pipe: a lone LF ends a line too.
    CrOrLf,
};

// Appends to target every line of the file at path by the text-file rules, each ending in CR LF,
// reading it in pieces however long its lines. Raises the error of a failing read with path.
void CopyTextLines(const std::string& path, TextFileWriter& target, LineEnds lineEnds);

// The same for standard input; its errors name "standard input".
void CopyStandardInputLines(TextFileWriter& target, LineEnds lineEnds);

} // namespace platform
