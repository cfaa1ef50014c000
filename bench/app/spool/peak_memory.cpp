// Runs a command and writes its peak resident memory in KB into a file:
//   peak_memory <result file> <command> [arguments...]
// A process's peak counts the memory of the process it was started from until its exec, so the
// benchmarks start the measured runs from this small program, not from themselves.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <result file> <command> [arguments...]\n", argv[0]);
        return 64;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return 1;
    FILE* result = std::fopen(argv[1], "w");
    if (!result) return 1;
    std::fprintf(result, "%ld\n", usage.ru_maxrss);
    std::fclose(result);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
