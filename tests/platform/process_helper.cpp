// A second process for the cross-process tests and the benchmarks. Modes:
//   hold <lock file>   takes the named mutex once ("held", or "busy" and exit 2), keeps it until
//                      standard input ends, then prints "released"
//   take <lock file>   prints "waiting", retries like the spool lock until it has the mutex,
//                      prints "taken", then holds it like hold
//   open <file>        opens the file for reading only, prints "open", keeps it open until
//                      standard input ends
#include "platform/core/inout_error.h"
#include "platform/core/named_mutex.h"
#include "platform/core/process_messages.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void say(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

void waitForEndOfInput() {
    char c;
    while (::read(0, &c, 1) > 0) {
    }
}

int holdUntilEndOfInput(platform::NamedMutex mutex, const char* word) {
    say(word);
    waitForEndOfInput();
    mutex.close();
    say("released");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s hold|take|open <file>\n", argv[0]);
        return 64;
    }
    const std::string mode = argv[1];
    const std::string path = argv[2];
    try {
        if (mode == "hold") {
            auto mutex = platform::NamedMutex::tryCreate(path);
            if (!mutex) {
                say("busy");
                return 2;
            }
            return holdUntilEndOfInput(std::move(*mutex), "held");
        }
        if (mode == "take") {
            say("waiting");
            for (;;) {
                if (auto mutex = platform::NamedMutex::tryCreate(path))
                    return holdUntilEndOfInput(std::move(*mutex), "taken");
                platform::ProcessMessages();
            }
        }
        if (mode == "open") {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                std::perror(path.c_str());
                return 1;
            }
            say("open");
            waitForEndOfInput();
            ::close(fd);
            return 0;
        }
    } catch (const platform::InOutError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 64;
}
