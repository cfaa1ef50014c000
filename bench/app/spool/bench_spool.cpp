/*
 * Gives the spool benchmarks a temporary folder with a copy of the program, child processes that
 * run with their output discarded, and the arithmetic on their timings. Each pid from StartProcess
 * should go to WaitProcess, which reaps the child and turns its end into one number. The folder
 * goes when its object does, so wait for the runs of the copy before that.
 */
#include "bench/app/spool/bench_spool.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace fs = std::filesystem;

BenchProgramFolder::BenchProgramFolder(const std::string& plovixPath) {
    std::string pattern = (fs::temp_directory_path() / "plovix-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so pattern is the real path
    // only after this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
    fs::copy_file(plovixPath, file("plovix"));
}

BenchProgramFolder::~BenchProgramFolder() {
    // The mutex is named by a path inside the folder, so it is released before the folder is
    // removed.
    instance_.reset();
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void BenchProgramFolder::holdInstanceMutex() {
    instance_ = platform::NamedMutex::tryCreate(file("KestrovaPlovix"));
    if (!instance_) throw std::runtime_error("the instance mutex is held");
}

void BenchProgramFolder::emptySpool() const {
    for (const auto& entry : fs::directory_iterator(path_)) {
        const std::string name = entry.path().filename().string();
        // Searching from position 0 only makes this a prefix test: email12.msg goes, while plovix,
        // Plovix.cfg and message.eml stay.
        if (name == "msgno.txt" || name.rfind("email", 0) == 0) fs::remove(entry.path());
    }
}

pid_t StartProcess(const std::vector<std::string>& argv, const std::string& input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The list must end in a null pointer; the others point into argv's strings, which outlive the
    // spawn call.
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("posix_spawn " + argv[0]);
    return pid;
}

int WaitProcess(pid_t pid, rusage* usage) {
    int status = 0;
    rusage ignored{};
    // A signal can interrupt the wait before the child has ended, so only other errors give -1.
    while (::wait4(pid, &status, 0, usage ? usage : &ignored) < 0)
        if (errno != EINTR) return -1;
    // A child killed by signal 9 gives 137, so it can't pass for a success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double MillisecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

double SecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

double Median(std::vector<double> values) {
    return Percentile(std::move(values), 0.5);
}

void UseSettings(const std::string& folder, const std::string& settings) {
    const std::string target = folder + "/Plovix.cfg";
    if (settings.empty())
        std::filesystem::remove(target);
    else
        std::filesystem::copy_file(settings, target, std::filesystem::copy_options::overwrite_existing);
}

void WriteUsualMessage(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "From: Sender <sender@example.org>\r\nTo: you@example.org\r\nSubject: "
           "=?ISO-8859-2?Q?=C1rv=EDzt=FBr=F5?=\r\n\r\n";
    for (int line = 0; line < 60; ++line)
        out << "Body line " << line << " of the message, with some text to make it a usual length.\r\n";
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    // Truncates to an index without interpolating: 15 values at 0.5 give index 7, the middle one,
    // and 4 values give index 2, the upper of the middle two. The cap keeps a share of 1 on the
    // last value. There must be at least one value.
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[at];
}
