#pragma once
// A child process for cross-process tests: its standard input is a pipe that the test can close,
// its standard output and error are pipes that the test reads. The destructor kills what still runs.
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct ChildOptions {
    // Working folder of the child; empty keeps the test's.
    std::string workingFolder;
    // Environment variables removed from, then set in, the test's environment.
    std::vector<std::string> unsetEnvironment;
    std::vector<std::pair<std::string, std::string>> setEnvironment;
};

class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    // The next line of standard output without its LF; nullopt when none came within the timeout
    // or the output ended.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // The rest of standard output up to its end, byte for byte (a last line without LF included).
    std::string readToEnd();
    // Writes the bytes to standard input; false when the child no longer reads it.
    bool writeInput(const std::string& bytes);
    void closeInput();
    void kill(int signal);
    // True while the child has not ended.
    bool running();
    // Waits for the end: the exit status, or 128 + the signal that ended it.
    int wait();
    // All of standard error; call after wait().
    std::string errorOutput();

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    std::string pending_;
    std::optional<int> status_;
};
