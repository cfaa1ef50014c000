#pragma once
// What the spool benchmarks share: a program folder of their own with a copy of plovix, whose
// display instance the benchmark itself is (it holds the instance mutex), and runs of that copy.
#include "platform/core/named_mutex.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

class BenchProgramFolder {
  public:
    // Copies the plovix at plovixPath into a fresh temporary folder.
    explicit BenchProgramFolder(const std::string& plovixPath);
    ~BenchProgramFolder();
    BenchProgramFolder(const BenchProgramFolder&) = delete;
    BenchProgramFolder& operator=(const BenchProgramFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Takes the instance mutex, so that every run only delivers.
    void holdInstanceMutex();
    // Deletes the counter and every message file.
    void emptySpool() const;

  private:
    std::string path_;
    std::optional<platform::NamedMutex> instance_;
};

// Starts argv[0] with standard input from the file input (or /dev/null when empty) and standard
// output and error to /dev/null.
pid_t StartProcess(const std::vector<std::string>& argv, const std::string& input = {});

// Waits for the process; its exit status and what it used.
int WaitProcess(pid_t pid, rusage* usage = nullptr);

using BenchClock = std::chrono::steady_clock;

double MillisecondsSince(BenchClock::time_point start);

double SecondsSince(BenchClock::time_point start);

// The value below which that share (0.5 the median, 0.95) of the values lie.
double Percentile(std::vector<double> values, double share);

double Median(std::vector<double> values);

// Gives the display instances of folder the settings file settings as their "Plovix.cfg" (the
// starter file, say, which turns MIME reading on), or none when settings is empty.
void UseSettings(const std::string& folder, const std::string& settings);

// A message of a usual length, as a mail client saves it: From, To, an encoded Subject and 60
// body lines.
void WriteUsualMessage(const std::string& path);
