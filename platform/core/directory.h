#pragma once
// The owner of an open directory stream, as the descriptor's owner is of a descriptor: it closes
// the stream when it goes. For the OS layer's own *_posix.cpp files.
#include <dirent.h>

namespace platform {

class Directory {
  public:
    explicit Directory(DIR* dir) : dir_(dir) {}
    ~Directory() {
        if (dir_) ::closedir(dir_);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    bool isOpen() const { return dir_ != nullptr; }
    DIR* get() const { return dir_; }

  private:
    DIR* dir_;
};

} // namespace platform
