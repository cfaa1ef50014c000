#pragma once
// The test command bounds the size of every file a test writes (the soft RLIMIT_FSIZE), so that a
// runaway write fails at once. Where a test writes a big file on purpose, such as a copy of the
// program with its debugging information, it lifts that bound for as long as this guard lives.
#include <sys/resource.h>

class BigFilesAllowed {
  public:
    BigFilesAllowed();
    ~BigFilesAllowed();
    BigFilesAllowed(const BigFilesAllowed&) = delete;
    BigFilesAllowed& operator=(const BigFilesAllowed&) = delete;

  private:
    rlimit saved_{};
};
