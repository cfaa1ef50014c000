/*
 * Stands in front of the C library's file functions, counts the calls that concern one folder, and
 * can make one chosen call fail with a chosen errno. Each replacement decides whether its path,
 * descriptor or directory stream belongs to the folder, asks fails, and otherwise passes the call
 * on to the next definition of that name. Descriptors and streams opened inside the folder are
 * remembered, so later calls on them count too. A test arms it through the fault functions, a
 * preloaded program through its environment; both ways share one global state, and arming starts
 * the counts again.
 */
#include "tests/platform/fault_injector.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The values are indexes into the counters and into kindNames, so both lists must keep the same
// order and a new call needs an entry in each.
enum Kind {
    Open,
    OpenAt,
    Close,
    Read,
    Write,
    PWrite,
    Stat,
    FStat,
    FStatAt,
    MkDir,
    Unlink,
    Rename,
    RenameAt2,
    Flock,
    Fcntl,
    Dup,
    FTruncate,
    FAccessAt,
    OpenDir,
    FdOpenDir,
    ReadDir,
    MkOsTemp,
    FChmod,
    FChown,
    FSync,
    LSeek,
    RealPath,
    KindCount
};

// The null at the end lets a user of CallNames walk the list without knowing its length.
constexpr const char* kindNames[KindCount + 1] = {
    "open",     "openat",  "close",     "read",      "write",   "pwrite",    "stat",
    "fstat",    "fstatat", "mkdir",     "unlink",    "rename",  "renameat2", "flock",
    "fcntl",    "dup",     "ftruncate", "faccessat", "opendir", "fdopendir", "readdir",
    "mkostemp", "fchmod",  "fchown",    "fsync",     "lseek",   "realpath",  nullptr};

// Descriptors from this number on are not remembered, so calls on them go through uncounted.
constexpr int TrackedDescriptors = 4096;
constexpr int TrackedFolders = 64;

// No allocation and no call of the C library's file functions inside: this runs within them.
struct State {
    // The switches, counters and tables are atomic because wrapped calls can come from several
    // threads. The scope and the fault's description are plain, and arm writes them while this is
    // false.
    std::atomic<bool> armed{false};
    char scope[4096] = {};
    size_t scopeLength = 0;
    // -1 equals no Kind, so calls are counted and none fails.
    int faultKind = -1;
    int faultErrno = 0;
    int faultIndex = 0;
    std::atomic<bool> injected{false};
    std::array<std::atomic<int>, KindCount> counts{};
    std::array<std::atomic<bool>, TrackedDescriptors> descriptors{};
    std::array<std::atomic<DIR*>, TrackedFolders> folders{};
};

// Built on first use, because a wrapped function may be called during start-up, before the globals
// of this file would be ready.
State& state() {
    static State s;
    return s;
}

// RTLD_NEXT looks behind this object in the search order and so finds the function that is
// replaced here. Calling it by its plain name would come back to the wrapper without end.
template <class F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Compares text and resolves neither links nor relative paths, so the scope has to be spelled as
// the program spells its paths, without a slash at the end. The check of the next character keeps
// neighbours out: "/tmp/a" covers "/tmp/a" and "/tmp/a/x" but not "/tmp/ab".
bool inScope(const char* path) {
    const State& s = state();
    if (!path || s.scopeLength == 0) return false;
    return std::strncmp(path, s.scope, s.scopeLength) == 0 &&
           (path[s.scopeLength] == '/' || path[s.scopeLength] == '\0');
}

bool tracked(int fd) {
    // Standard input is the message of a run with "-".
    if (fd == STDIN_FILENO) return true;
    return fd > 0 && fd < TrackedDescriptors && state().descriptors[fd].load();
}

// Ignores 0, since tracked answers for standard input by itself, and numbers beyond the table.
void track(int fd, bool on) {
    if (fd > 0 && fd < TrackedDescriptors) state().descriptors[fd] = on;
}

bool trackedFolder(DIR* dir) {
    for (auto& slot : state().folders)
        if (dir && slot.load() == dir) return true;
    return false;
}

// Adding puts the stream into the first empty slot, and removing empties the slot that holds it.
// When all 64 slots are taken, the stream stays unknown and its calls are not counted.
void trackFolder(DIR* dir, bool on) {
    for (auto& slot : state().folders) {
        // Set anew in each round, because a failed exchange overwrites it with what the slot
        // holds.
        DIR* expected = on ? nullptr : dir;
        if (slot.compare_exchange_strong(expected, on ? dir : nullptr)) return;
    }
}

// True when this call is the one to fail; errno is then set.
bool fails(Kind kind, bool scoped) {
    State& s = state();
    // Calls outside the folder, or made while disarmed, do not move the counters, so an index
    // refers to calls within the scope alone.
    if (!scoped || !s.armed.load()) return false;
    // Counting starts at 1: with index 3 the first two calls of the kind pass and the third fails.
    // The atomic increment gives each call its own number, so one call at most is hit, also with
    // several threads. Index 0 matches none.
    const int n = ++s.counts[kind];
    if (kind != s.faultKind || n != s.faultIndex) return false;
    s.injected = true;
    errno = s.faultErrno;
    return true;
}

void arm(const char* scope, int kind, int err, int index) {
    State& s = state();
    // Switched off during the change and on again as the last step, so that no call is judged by a
    // half-written fault.
    s.armed = false;
    // A longer scope is cut to 4095 bytes, which leaves room for the final zero.
    s.scopeLength = std::min(std::strlen(scope), sizeof s.scope - 1);
    std::memcpy(s.scope, scope, s.scopeLength);
    s.scope[s.scopeLength] = '\0';
    s.faultKind = kind;
    s.faultErrno = err;
    s.faultIndex = index;
    s.injected = false;
    for (auto& count : s.counts)
        count = 0;
    s.armed = true;
}

int kindOf(const char* name) {
    for (int k = 0; k < KindCount; ++k)
        if (name && std::strcmp(kindNames[k], name) == 0) return k;
    // An unknown or missing name gives -1, with which the calls are only counted.
    return -1;
}

// A preloaded run is armed by its environment before main.
__attribute__((constructor)) void armFromEnvironment() {
    const char* scope = std::getenv(fault::ScopeVariable);
    if (!scope || !*scope) return;
    const char* err = std::getenv(fault::ErrnoVariable);
    const char* index = std::getenv(fault::IndexVariable);
    // Without a call name or an index nothing can match, so a run with just the scope set measures
    // how often each call happens.
    arm(scope, kindOf(std::getenv(fault::CallVariable)), err ? std::atoi(err) : 0,
        index ? std::atoi(index) : 0);
}

__attribute__((destructor)) void reportCounts() {
    const char* report = std::getenv(fault::ReportVariable);
    // A program that disarmed before its end writes no report.
    if (!report || !state().armed.load()) return;
    state().armed = false;
    // Goes straight to the real functions, so that writing the report neither counts nor fails,
    // even if it lies inside the scope.
    const int fd =
        real<int (*)(const char*, int, ...)>("open")(report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    auto put = real<ssize_t (*)(int, const void*, size_t)>("write");
    char line[64];
    for (int k = 0; k < KindCount; ++k) {
        // One line for each kind, such as "open 3". The longest name has 9 letters, so the line
        // fits well into the buffer.
        const int n = std::snprintf(line, sizeof line, "%s %d\n", kindNames[k], state().counts[k].load());
        put(fd, line, static_cast<size_t>(n));
    }
    // This extra line tells a run in which the fault struck from one that made too few calls to
    // reach it.
    if (state().injected) put(fd, "injected\n", 9);
    real<int (*)(int)>("close")(fd);
}

mode_t modeArgument(int flags, va_list args) {
    // The mode may be read only when the caller passed one, which is when the file may be created.
    // O_TMPFILE consists of several bits and shares one with O_DIRECTORY, so all its bits are
    // compared; a test for any of them would take a plain folder open for it.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

namespace fault {

const char* const* CallNames() {
    return kindNames;
}

void ArmFault(const std::string& scope, const std::string& call, int err, int index) {
    arm(scope.c_str(), kindOf(call.c_str()), err, index);
}

void Disarm() {
    // The counts, the injected mark and the remembered descriptors stay, so results can be read
    // after this.
    state().armed = false;
}

std::map<std::string, int> CallCounts() {
    std::map<std::string, int> counts;
    for (int k = 0; k < KindCount; ++k)
        counts[kindNames[k]] = state().counts[k].load();
    return counts;
}

bool Injected() {
    return state().injected.load();
}

} // namespace fault

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    // Decided once, before the call, and used for both the fault and the tracking. Tracking does
    // not depend on being armed, only on a scope having been set.
    const bool scoped = inScope(path);
    if (fails(Open, scoped)) return -1;
    // The mode is handed on in any case; without a creating flag it is 0 and ignored.
    const int fd = real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
    if (scoped && fd >= 0) track(fd, true);
    return fd;
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    // A path relative to a remembered folder lies in the scope as well. Standard input is left
    // out, because tracked says yes to it whatever it is, and AT_FDCWD is negative and so not
    // tracked.
    const bool scoped = inScope(path) || (path[0] != '/' && tracked(dirfd) && dirfd != STDIN_FILENO);
    if (fails(OpenAt, scoped)) return -1;
    const int fd = real<int (*)(int, const char*, int, ...)>("openat")(dirfd, path, flags, mode);
    if (scoped && fd >= 0) track(fd, true);
    return fd;
}

int close(int fd) {
    const bool scoped = tracked(fd) && fd != STDIN_FILENO;
    // Forgotten before the real close: afterwards another thread could be given the same number,
    // and its fresh entry would be wiped.
    if (scoped) track(fd, false);
    const int result = real<int (*)(int)>("close")(fd);
    // Linux lets go of the descriptor whatever close reports.
    if (fails(Close, scoped)) return -1;
    return result;
}

ssize_t read(int fd, void* buffer, size_t size) {
    // Standard input counts here, unlike in write, because it is an input of the program under
    // test.
    if (fails(Read, tracked(fd))) return -1;
    return real<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    if (fails(Write, tracked(fd) && fd != STDIN_FILENO)) return -1;
    return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    if (fails(PWrite, tracked(fd) && fd != STDIN_FILENO)) return -1;
    return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, buffer, size, offset);
}

int stat(const char* path, struct stat* st) {
    if (fails(Stat, inScope(path))) return -1;
    return real<int (*)(const char*, struct stat*)>("stat")(path, st);
}

int fstat(int fd, struct stat* st) {
    if (fails(FStat, tracked(fd))) return -1;
    return real<int (*)(int, struct stat*)>("fstat")(fd, st);
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    // The path's own text decides here; dirfd is not looked at, unlike in openat.
    if (fails(FStatAt, inScope(path))) return -1;
    return real<int (*)(int, const char*, struct stat*, int)>("fstatat")(dirfd, path, st, flags);
}

int mkdir(const char* path, mode_t mode) {
    if (fails(MkDir, inScope(path))) return -1;
    return real<int (*)(const char*, mode_t)>("mkdir")(path, mode);
}

int unlink(const char* path) {
    if (fails(Unlink, inScope(path))) return -1;
    return real<int (*)(const char*)>("unlink")(path);
}

int rename(const char* from, const char* to) {
    // Either end is enough, so a move into the folder counts as much as one out of it.
    if (fails(Rename, inScope(from) || inScope(to))) return -1;
    return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (fails(RenameAt2, inScope(from) || inScope(to))) return -1;
    return real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to,
                                                                                    flags);
}

int flock(int fd, int operation) {
    if (fails(Flock, tracked(fd))) return -1;
    return real<int (*)(int, int)>("flock")(fd, operation);
}

int fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    // The commands take an int, a pointer or nothing. The wrapper does not look at the command and
    // carries the argument on as one pointer-sized value.
    void* argument = va_arg(args, void*);
    va_end(args);
    if (fails(Fcntl, tracked(fd))) return -1;
    return real<int (*)(int, int, ...)>("fcntl")(fd, command, argument);
}

int dup(int fd) {
    const bool scoped = tracked(fd) && fd != STDIN_FILENO;
    if (fails(Dup, scoped)) return -1;
    const int copy = real<int (*)(int)>("dup")(fd);
    // The copy refers to the same open file, so calls through it have to count like those through
    // the original.
    if (scoped && copy >= 0) track(copy, true);
    return copy;
}

int ftruncate(int fd, off_t length) {
    if (fails(FTruncate, tracked(fd))) return -1;
    return real<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int faccessat(int dirfd, const char* path, int mode, int flags) {
    if (fails(FAccessAt, inScope(path))) return -1;
    return real<int (*)(int, const char*, int, int)>("faccessat")(dirfd, path, mode, flags);
}

DIR* opendir(const char* path) {
    const bool scoped = inScope(path);
    if (fails(OpenDir, scoped)) return nullptr;
    DIR* dir = real<DIR* (*)(const char*)>("opendir")(path);
    if (scoped && dir) trackFolder(dir, true);
    return dir;
}

DIR* fdopendir(int fd) {
    const bool scoped = tracked(fd);
    if (fails(FdOpenDir, scoped)) return nullptr;
    DIR* dir = real<DIR* (*)(int)>("fdopendir")(fd);
    // The stream is remembered apart from the descriptor, since readdir is given a DIR and not a
    // number.
    if (scoped && dir) trackFolder(dir, true);
    return dir;
}

struct dirent* readdir(DIR* dir) {
    // readdir also returns null at the end of a folder; errno, set by fails, is what tells the
    // caller that this is an error.
    if (fails(ReadDir, trackedFolder(dir))) return nullptr;
    return real<struct dirent* (*)(DIR*)>("readdir")(dir);
}

int closedir(DIR* dir) {
    // Forgotten before closing, as the C library may give the same address to the next stream that
    // is opened. Closing a folder is neither counted nor made to fail.
    if (trackedFolder(dir)) trackFolder(dir, false);
    return real<int (*)(DIR*)>("closedir")(dir);
}

int mkostemp(char* pattern, int flags) {
    // The pattern holds the folder from the start, so the scope is known before the real call
    // fills in the last letters, and a fault leaves no file behind.
    const bool scoped = inScope(pattern);
    if (fails(MkOsTemp, scoped)) return -1;
    const int fd = real<int (*)(char*, int)>("mkostemp")(pattern, flags);
    if (scoped && fd >= 0) track(fd, true);
    return fd;
}

int fchmod(int fd, mode_t mode) {
    if (fails(FChmod, tracked(fd))) return -1;
    return real<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    if (fails(FChown, tracked(fd))) return -1;
    return real<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int fsync(int fd) {
    if (fails(FSync, tracked(fd))) return -1;
    return real<int (*)(int)>("fsync")(fd);
}

off_t lseek(int fd, off_t offset, int whence) {
    // Moving within standard input is not counted, although reading from it is.
    if (fails(LSeek, tracked(fd) && fd != STDIN_FILENO)) return -1;
    return real<off_t (*)(int, off_t, int)>("lseek")(fd, offset, whence);
}

char* realpath(const char* path, char* resolved) {
    // The path as given is compared, before any link in it is resolved.
    if (fails(RealPath, inScope(path))) return nullptr;
    return real<char* (*)(const char*, char*)>("realpath")(path, resolved);
}

} // extern "C"
