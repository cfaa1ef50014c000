/*
 * Starts a program with its three standard streams on pipes, and lets the test feed, read, signal
 * and reap it. Output goes through a buffer: readLine takes lines from it and refills it from the
 * pipe, while readToEnd hands out what is left there before it reads on. The exit status is
 * collected once, by running or wait, and kept, because a reaped process cannot be waited for
 * again.
 */
#include "tests/platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

// The map keeps one value per name, and removal comes before setting, so a name in both option
// lists ends up set. Each entry is split at its first equals sign: A=b=c gives the name A and the
// value b=c.
std::vector<std::string> environmentFor(const ChildOptions& options) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& name : options.unsetEnvironment)
        vars.erase(name);
    for (const auto& [name, value] : options.setEnvironment)
        vars[name] = value;
    std::vector<std::string> result;
    for (const auto& [name, value] : vars)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the strings themselves, so texts must outlive the result and stay
// unchanged. The closing null marks the end of the array for posix_spawn.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Close-on-exec keeps the original pipe ends out of the started program; the copies that dup2 puts
// on 0, 1 and 2 stay open. Otherwise the child would hold the write end of its own input and never
// see it end.
void makePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) {
    int in[2], out[2], err[2];
    makePipe(in);
    makePipe(out);
    makePipe(err);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environmentFor(options);
    auto argp = pointersTo(args);
    auto envp = pointersTo(env);
    // No PATH search takes place, so argv[0] must be a path to the program.
    const int rc = ::posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The child's ends are closed in this process by now, so a read of output can meet its end
    // once no other process holds the write end.
    input_ = in[1];
    output_ = out[0];
    error_ = err[0];
    // posix_spawn returns its error number, so the message comes from rc and not from errno.
    if (rc != 0) throw std::runtime_error("posix_spawn " + argv[0] + ": " + std::strerror(rc));
}

// The source is left with -1 for its pid and descriptors, so its destructor neither kills nor
// closes what now belongs to this object.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), input_(std::exchange(other.input_, -1)),
      output_(std::exchange(other.output_, -1)), error_(std::exchange(other.error_, -1)),
      pending_(std::move(other.pending_)), status_(std::exchange(other.status_, std::nullopt)) {}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && running()) {
        kill(SIGKILL);
        wait();
    }
    for (int fd : {input_, output_, error_})
        if (fd >= 0) ::close(fd);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    // One deadline for the whole call, so output that trickles in without a line feed cannot
    // prolong the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto lf = pending_.find('\n');
        if (lf != std::string::npos) {
            std::string line = pending_.substr(0, lf);
            pending_.erase(0, lf + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{output_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        // An unfinished last line stays in pending_, where readToEnd finds it.
        if (n <= 0) return std::nullopt;
        pending_.append(chunk, static_cast<size_t>(n));
    }
}

// Has no timeout: it blocks until every write end of the pipe is closed.
std::string ChildProcess::readToEnd() {
    std::string text = std::move(pending_);
    pending_.clear();
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(chunk, static_cast<size_t>(n));
    }
}

bool ChildProcess::writeInput(const std::string& bytes) {
    // A child that has ended must not end the test with SIGPIPE.
    static const bool ignored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
    // A pipe may take only part of the bytes, so writing goes on from the count done.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(input_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void ChildProcess::closeInput() {
    if (input_ >= 0) ::close(input_);
    // Keeps a second call and the destructor from closing the same descriptor number again.
    input_ = -1;
}

void ChildProcess::kill(int signal) {
    // After reaping, the pid may belong to another process, so no signal is sent then.
    if (!status_) ::kill(pid_, signal);
}

bool ChildProcess::running() {
    if (status_) return false;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) != pid_) return true;
    // An end by signal 9 becomes 137, the way a shell reports it.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return false;
}

// Drains no pipe: a child blocked on a full output pipe does not end until someone reads it.
int ChildProcess::wait() {
    if (!status_) {
        int raw = 0;
        while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    return *status_;
}

std::string ChildProcess::errorOutput() {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(error_, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(n));
    return text;
}
