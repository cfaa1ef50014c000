/*
 * Runs Xvfb and openbox as child processes and hands back process ids that the caller later gives
 * to StopProgram. Each start blocks until the program reports that it is ready: Xvfb writes its
 * display number to a pipe, openbox has a file created. Children inherit environ, so DISPLAY must
 * be set before StartOpenbox.
 */
#include "tests/platform/x_server.h"

#include "tests/platform/file_size_limit.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

pid_t SpawnProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void StopProgram(pid_t pid) {
    // kill takes 0 as the caller's process group and -1 as every process it may signal, so a
    // failed start must end here.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

std::string StartXvfb(pid_t& pid) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    {
        // The X server's shared memory may grow beyond the test command's file-size limit.
        const BigFilesAllowed xServer;
        pid = SpawnProgram({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                            "-nolisten", "tcp"});
    }
    ::close(fds[1]);
    std::string number;
    char c;
    // read returns 0 once no write end is open, so closing ours above lets an early exit of Xvfb
    // end the loop; "7\n" yields ":7".
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

// openbox runs its start-up command only once it manages windows.
pid_t StartOpenbox() {
    char folder[] = "/tmp/plovix-wm-XXXXXX";
    if (!::mkdtemp(folder)) return -1;
    const std::string ready = std::string(folder) + "/ready";
    const pid_t pid = SpawnProgram({"openbox", "--sm-disable", "--startup", "touch " + ready});
    // Far above the usual tenth of a second, for a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (::access(ready.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool started = ::access(ready.c_str(), F_OK) == 0;
    ::unlink(ready.c_str());
    ::rmdir(folder);
    if (!started) {
        StopProgram(pid);
        return -1;
    }
    return pid;
}
