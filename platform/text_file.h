#pragma once
// Text files of the system: reading by the line rules of TextReader, writing with CR LF line ends.
// Every failing open, read, write or close raises InOutError.
#include "platform/text_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file.
TextReader ReadTextFile(const std::string& path);

class TextFileWriter {
  public:
    enum class Mode {
        // Creates or truncates the file at once; what was written before a failure stays.
        Truncate,
        // Writes a temporary file beside it and renames it into place on commit, so readers and a
        // killed writer leave either the old file or the whole new one.
        ReplaceAtomically,
    };

    TextFileWriter(std::string path, Mode mode);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Appends the line and CR LF.
    void writeLine(std::string_view line);
    // Appends the number in decimal and CR LF.
    void writeInteger(std::int32_t value);
    // Writes out, closes and (atomic mode) renames into place.
    void commit();

  private:
    void flush();

    std::string path_;
    std::string writtenPath_;
    Mode mode_;
    int fd_ = -1;
    std::string buffer_;
};

} // namespace platform
