// The main of the tests that need a real X server with a window manager: starts Xvfb on a free
// display and openbox on it, runs the tests there, then ends both.
#include "tests/platform/file_size_limit.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Starts Xvfb on a display that it picks itself and returns its number, or -1.
int startXvfb(pid_t& pid) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    {
        // The X server's shared memory may grow beyond the test command's file-size limit.
        const BigFilesAllowed xServer;
        pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
                     "tcp"});
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}

// Starts openbox and waits until it manages windows: it runs its start-up command only then.
pid_t startOpenbox() {
    char folder[] = "/tmp/plovix-wm-XXXXXX";
    if (!::mkdtemp(folder)) return -1;
    const std::string ready = std::string(folder) + "/ready";
    const pid_t pid = spawn({"openbox", "--sm-disable", "--startup", "touch " + ready});
    for (int i = 0; i < 3000 && ::access(ready.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::unlink(ready.c_str());
    ::rmdir(folder);
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    pid_t xvfb = -1;
    const int display = startXvfb(xvfb);
    if (display < 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        stop(xvfb);
        return 1;
    }
    ::setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const pid_t openbox = startOpenbox();

    int status = 1;
    {
        QApplication application(argc, argv);
        status = RUN_ALL_TESTS();
    }
    stop(openbox);
    stop(xvfb);
    return status;
}
