#pragma once
// A named mutex shared by every process that uses the same lock file. It is taken only by creating
// it (no other process holds it) and released by closing it or by the end of its holder, even by
// SIGKILL. Callers either try it and retry, or wait in the kernel until it is theirs.
// Raises InOutError when the lock file cannot be opened or created.
#include "platform/core/descriptor.h"

#include <optional>
#include <string>
#include <utility>

namespace platform {

class NamedMutex {
  public:
    // Takes the mutex whose lock file is path; nullopt when another holder has it.
    static std::optional<NamedMutex> tryCreate(const std::string& path);

    // Takes the mutex whose lock file is path, sleeping until the holder gives it up.
    static NamedMutex waitFor(const std::string& path);

    // Takes over a descriptor that holds the mutex already, as a program started across exec
    // gets it from the process that took it. path names the lock file in errors.
    static NamedMutex adopt(int fd, std::string path);

    // Gives the mutex up at once; later calls do nothing.
    void close();

    // Lets the descriptor survive exec, so that a program started next holds the mutex on;
    // returns the descriptor's number.
    int keepAcrossExec();

    // Replaces the lock file's content by text, so that others can read who holds it. Raises
    // InOutError when the file cannot be written.
    void writeContent(const std::string& text);

  private:
    NamedMutex(Descriptor file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}

    Descriptor file_;
    std::string path_;
};

} // namespace platform
