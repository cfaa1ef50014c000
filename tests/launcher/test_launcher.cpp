// Runs one test for ctest: the test may write no file beyond the size limit (the soft
// RLIMIT_FSIZE, set in the test's process only), and what it prints reaches ctest cut to its first
// and last part. ctest itself stays unbounded, so neither a runaway write nor a flood of output
// keeps it from printing its summary.
//
// usage: pvx_test_launcher FILE-LIMIT-KB OUTPUT-LIMIT-BYTES COMMAND [ARG...]
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t test = -1;

void forward(int signal) {
    if (test > 0) ::kill(test, signal);
}

bool writeAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The first half of the allowance passes at once; after it only the latest bytes are kept, up to
// the other half, and come at the end behind a note of how much was cut.
class CutOutput {
  public:
    explicit CutOutput(size_t limit) : head_(limit / 2), tailLimit_(limit - limit / 2) {}

    void add(const char* data, size_t size) {
        const size_t passed = std::min(size, head_);
        writeAll(data, passed);
        head_ -= passed;
        tail_.insert(tail_.end(), data + passed, data + size);
        if (tail_.size() > tailLimit_) {
            cut_ += tail_.size() - tailLimit_;
            tail_.erase(tail_.begin(),
                        tail_.begin() + static_cast<std::ptrdiff_t>(tail_.size() - tailLimit_));
        }
    }

    void finish() {
        if (cut_ > 0) {
            const std::string note =
                "\n[pvx_test_launcher: " + std::to_string(cut_) + " bytes of output cut here]\n";
            writeAll(note.data(), note.size());
        }
        const std::string rest(tail_.begin(), tail_.end());
        writeAll(rest.data(), rest.size());
    }

  private:
    size_t head_;
    size_t tailLimit_;
    std::deque<char> tail_;
    size_t cut_ = 0;
};

[[noreturn]] void startTest(char** command, rlim_t fileLimit, int output, pid_t launcher) {
    // The test ends with the launcher, which ctest kills on a timeout.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != launcher) ::_exit(127);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(fileLimit, limit.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::execvp(command[0], command);
    std::fprintf(stderr, "pvx_test_launcher: cannot run %s: %s\n", command[0], std::strerror(errno));
    ::_exit(127);
}

// Reads the test's output until the test has ended and its output is drained; a process that it
// left behind holding the pipe does not hold up the end.
void relay(int output, int ended, CutOutput& cut) {
    char chunk[64 * 1024];
    bool testEnded = false;
    for (;;) {
        pollfd fds[] = {{output, POLLIN, 0}, {ended, POLLIN, 0}};
        if (::poll(fds, testEnded ? 1 : 2, testEnded ? 0 : -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) testEnded = true;
        if (fds[0].revents == 0) {
            if (testEnded) return;
            continue;
        }
        const ssize_t n = ::read(output, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        cut.add(chunk, static_cast<size_t>(n));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pvx_test_launcher FILE-LIMIT-KB OUTPUT-LIMIT-BYTES COMMAND [ARG...]\n");
        return 2;
    }
    const rlim_t fileLimit = std::strtoull(argv[1], nullptr, 10) * 1024;
    const size_t outputLimit = std::strtoull(argv[2], nullptr, 10);

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        std::perror("pvx_test_launcher: pipe");
        return 2;
    }
    const pid_t launcher = ::getpid();
    test = ::fork();
    if (test < 0) {
        std::perror("pvx_test_launcher: fork");
        return 2;
    }
    if (test == 0) startTest(argv + 3, fileLimit, pipe[1], launcher);
    ::close(pipe[1]);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        ::signal(signal, forward);
    // Readable once the test has ended; without it (an old kernel) the end of its output ends the wait.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, test, 0));

    CutOutput cut(outputLimit);
    relay(pipe[0], ended, cut);
    int status = 0;
    while (::waitpid(test, &status, 0) < 0 && errno == EINTR) {
    }
    cut.finish();
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Ended by a signal: the launcher ends by the same one, so ctest reports it as it would.
    const int signal = WTERMSIG(status);
    const std::string note =
        std::string("[pvx_test_launcher: the test ended by signal ") + ::strsignal(signal) + "]\n";
    writeAll(note.data(), note.size());
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return 128 + signal;
}
