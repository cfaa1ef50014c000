/*
 * Starts a program by posix_spawn or execv and carries its report back over a pipe. The starter
 * makes a ReportPipe, starts the program, which inherits the write end, and then calls readAll;
 * the program answers through SendReport. readAll closes the starter's write end, so it has to
 * come after the start.
 */
#include "platform/core/detach.h"

#include "platform/core/inout_error.h"
#include "platform/core/interrupted.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// The pointers lead into path and args, which must outlive the result. path becomes argv[0], so
// args holds only what follows it.
std::vector<char*> argvOf(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// posix_spawn returns its error code, which goes into errno here for raiseErrno.
void raise(int code, const std::string& path) {
    errno = code;
    InOutError::raiseErrno(path);
}

} // namespace

pid_t StartDetached(const std::string& path, const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    // Nothing of the caller's terminal or pipes: a filter that waits for the end of our output
    // must not wait for the window.
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const std::vector<char*> argv = argvOf(path, args);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) raise(error, path);
    return pid;
}

void ExecProgram(const std::string& path, const std::vector<std::string>& args) {
    const std::vector<char*> argv = argvOf(path, args);
    Uninterrupted([&] { return ::execv(path.c_str(), argv.data()); });
    // Reached only when execv failed, since a success does not return.
    InOutError::raiseErrno(path);
}

ReportPipe::ReportPipe() {
    int fds[2];
    if (Uninterrupted([&] { return ::pipe2(fds, O_CLOEXEC); }) != 0) InOutError::raiseErrno("pipe");
    read_ = Descriptor(fds[0]);
    write_ = Descriptor(fds[1]);
    // Both ends start out close-on-exec; only the write end loses the flag, so the program does
    // not inherit the read end.
    Uninterrupted([&] { return ::fcntl(write_.get(), F_SETFD, 0); });
}

std::optional<std::string> ReportPipe::readAll(std::chrono::milliseconds limit) {
    // As long as this process held a write end, read would never meet the end of the pipe.
    write_.close();
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string text;
    char buffer[512];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd ready{read_.get(), POLLIN, 0};
        // A negative timeout would make poll wait without limit, so a deadline already passed
        // counts as 0.
        const int polled = ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) return std::nullopt;
        const ssize_t n = Uninterrupted([&] { return ::read(read_.get(), buffer, sizeof buffer); });
        if (n < 0 && errno == EINTR) continue;
        // Zero means that the last write end is closed; a read error also ends with the text so
        // far.
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// pipe is taken by value, so its closing on return gives readAll its end.
void SendReport(Descriptor pipe, std::string_view text) {
    // A starter killed meanwhile must not take the window with it.
    ::signal(SIGPIPE, SIG_IGN);
    while (!text.empty()) {
        const ssize_t n = Uninterrupted([&] { return ::write(pipe.get(), text.data(), text.size()); });
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A write may take only part of the text; the rest goes in the next round.
        text.remove_prefix(static_cast<size_t>(n));
    }
}

} // namespace platform
