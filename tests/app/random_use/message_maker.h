#pragma once
// Messages as mail brings them, for the random-use driver: plain, encoded, long, binary, without
// a header end, with LF-only line ends, empty.
#include <random>
#include <string>

class MessageMaker {
  public:
    // Writes a new message file into the folder and returns its path.
    std::string write(const std::string& folder, std::mt19937& random);

  private:
    int written_ = 0;
};
