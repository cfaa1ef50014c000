#pragma once
// A message taken in before the spool lock: standard input, or a path that names no regular file
// (a FIFO, /dev/stdin). It is read whole into a private file beside the spool, locked by this
// process while it grows, so a slow writer holds up no other hand-off; under the spool lock it
// then only becomes its numbered message file. Raises InOutError when the input cannot be read
// or the file cannot be written; the private file then goes.
#include "platform/core/text_file.h"

#include <cstdint>
#include <memory>
#include <string>

class IncomingMessage {
  public:
    // Standard input by the text-file rules, where a lone LF ends a line too, as a pipe brings it.
    static IncomingMessage FromStandardInput(const std::string& folder, std::int32_t iconNumber);
    // The file at path by the text-file rules.
    static IncomingMessage FromFile(const std::string& path, const std::string& folder,
                                    std::int32_t iconNumber);

    // Puts the message in place as the message file target, whole; afterwards nothing is left of
    // the private file.
    void spoolAs(const std::string& target);

  private:
    IncomingMessage(const std::string& folder, std::int32_t iconNumber);

    std::unique_ptr<platform::TextFileWriter> file_;
};
