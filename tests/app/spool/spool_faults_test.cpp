// Spools in a bad state and runs killed midway: each bad state is one clear error, nothing spooled
// is lost, and no run waits without end (the test's time limit catches a wait).
#include "app/spool/spool_files.h"
#include "platform/named_mutex.h"
#include "tests/app/spool/program_copy.h"
#include "tests/platform/case_name.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kept = "From: kept@example.org\r\nSubject: already spooled\r\n\r\nbody\r\n";

// Files of the folder that a writer left unfinished.
std::vector<std::string> temporaryFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

struct BadSpool {
    const char* catches;
    // Puts the spool, which holds message 1, into the bad state.
    std::function<void(const ProgramCopy&)> spoil;
    // The file that the error names, and the words of its reason.
    const char* path;
    const char* reason;
    User user = User::Self;
    // The file that the error of a run with "-" names, when it is another one.
    const char* pathFromInput = nullptr;
};

void PrintTo(const BadSpool& c, std::ostream* os) {
    *os << c.catches;
}

void mustSucceed(int result, const char* what) {
    ASSERT_EQ(result, 0) << what << ": " << std::strerror(errno);
}

const BadSpool badSpools[] = {
    {"a counter at its limit draws no number that wraps",
     [](const ProgramCopy& p) { WriteBytes(CounterFilePath(p.folder()), "2147483647\r\n"); }, "msgno.txt",
     "Message counter at its limit"},
    {"a counter of mode 444 and another owner is not replaced by a rename",
     [](const ProgramCopy& p) {
         const std::string counter = CounterFilePath(p.folder());
         if (::geteuid() == 0) mustSucceed(::chown(counter.c_str(), 0, 0), "chown");
         mustSucceed(::chmod(counter.c_str(), 0444), "chmod");
     },
     "msgno.txt", "Permission denied", User::Unprivileged},
    // Standard input cannot even be taken in there.
    {"a read-only folder",
     [](const ProgramCopy& p) { mustSucceed(::chmod(p.folder().c_str(), 0555), "chmod"); }, "msgno.txt",
     "Permission denied", User::Unprivileged, "incoming"},
    {"a counter that is a FIFO is never opened to wait for a writer",
     [](const ProgramCopy& p) {
         fs::remove(CounterFilePath(p.folder()));
         mustSucceed(::mkfifo(CounterFilePath(p.folder()).c_str(), 0600), "mkfifo");
     },
     "msgno.txt", "Not a regular file"},
    {"a counter that is a folder is no empty spool",
     [](const ProgramCopy& p) {
         fs::remove(CounterFilePath(p.folder()));
         fs::create_directory(CounterFilePath(p.folder()));
     },
     "msgno.txt", "Is a directory"},
    // The run that fails still draws its number: the next run meets number 3.
    {"the next message file is a folder",
     [](const ProgramCopy& p) {
         fs::create_directory(MessageFilePath(p.folder(), 2));
         fs::create_directory(MessageFilePath(p.folder(), 3));
     },
     "email2.msg", "Is a directory", User::Self, "email3.msg"},
};

class BadSpoolState : public ::testing::TestWithParam<BadSpool> {};

TEST_P(BadSpoolState, IsOneClearErrorThatLosesNothing) {
    const BadSpool& c = GetParam();
    ProgramCopy program(WindowModule::Reporting);
    WriteBytes(program.file("m.eml"), kept);
    if (c.user == User::Unprivileged) program.giveToUnprivilegedUser();
    // No display: a failed hand-off goes to standard error; the first run leaves message 1.
    ChildProcess first = program.start({program.file("m.eml")}, Display::None, {}, c.user);
    ASSERT_EQ(first.wait(), 0) << first.errorOutput();
    const std::string message1 = ReadBytes(MessageFilePath(program.folder(), 1));
    ASSERT_EQ(message1, "-1\r\n" + kept);
    c.spoil(program);

    // Every later delivery fails the same way, by path or from standard input.
    for (const bool fromInput : {false, true}) {
        SCOPED_TRACE(fromInput ? "from standard input" : "by path");
        ChildProcess run =
            program.start({fromInput ? "-" : program.file("m.eml")}, Display::None, {}, c.user);
        run.writeInput(kept);
        run.closeInput();
        EXPECT_EQ(run.wait(), 1);
        const std::string error = run.errorOutput();
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        const char* path = fromInput && c.pathFromInput ? c.pathFromInput : c.path;
        EXPECT_NE(error.find(program.file(path) + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    ::chmod(program.folder().c_str(), 0700);
    EXPECT_EQ(ReadBytes(MessageFilePath(program.folder(), 1)), message1) << "a spooled message was lost";
    EXPECT_TRUE(temporaryFilesIn(program.folder()).empty());
    EXPECT_TRUE(platform::NamedMutex::tryCreate(program.file("KestrovaPlovixWrite")).has_value());
}

INSTANTIATE_TEST_SUITE_P(, BadSpoolState, ::testing::ValuesIn(badSpools),
                         [](const auto& info) { return CaseName(info.param.catches); });

// A full disk: a small file system of its own in a private mount namespace, which needs root.
// The script fills it up to 32 KB, then hands a 1 MB message over, and reports what is left.
constexpr const char* fullDiskScript = R"sh(
set -e
disk=$1 plovix=$2 small=$3 large=$4
mount -t tmpfs -o size=$(( $(stat -c %s "$plovix") + 512 * 1024 )) tmpfs "$disk"
cp "$plovix" "$disk/plovix"
"$disk/plovix" "$small" 2>/dev/null
dd if=/dev/zero of="$disk/fill" bs=4096 2>/dev/null || true
truncate -s -32K "$disk/fill"
set +e
"$disk/plovix" "$large" 2>"$disk/error"
echo "status $?"
echo "error $(cat "$disk/error")"
echo "counter $(tr -d '\r' < "$disk/msgno.txt")"
echo "spool $(ls "$disk" | grep -v -e '^plovix$' -e '^fill$' -e '^error$' | tr '\n' ' ')"
cmp -s "$disk/email1.msg" "$5" && echo "message 1 whole"
)sh";

TEST(FullDisk, FailsTheHandOffWithTheMessageFilesErrorAndKeepsTheSpool) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    if (ChildProcess({"/usr/bin/unshare", "-m", "true"}).wait() != 0) GTEST_SKIP() << "no mount namespace";
    ProgramCopy program(WindowModule::Reporting);
    TempFolder disk;
    WriteBytes(program.file("small.eml"), kept);
    WriteBytes(program.file("spooled.msg"), "-1\r\n" + kept);
    WriteBytes(program.file("large.eml"), std::string(1024 * 1024, 'x') + "\r\n");
    ChildProcess run({"/usr/bin/unshare", "-m", "/bin/sh", "-c", fullDiskScript, "sh", disk.path(),
                      program.file("plovix"), program.file("small.eml"), program.file("large.eml"),
                      program.file("spooled.msg")});
    std::vector<std::string> lines;
    while (auto line = run.readLine())
        lines.push_back(*line);
    ASSERT_EQ(run.wait(), 0) << run.errorOutput();
    ASSERT_EQ(lines.size(), 5u) << run.errorOutput();
    EXPECT_EQ(lines[0], "status 1");
    EXPECT_NE(lines[1].find(disk.file("email2.msg")), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("No space left on device"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "counter 2") << "the number is drawn before the copy";
    EXPECT_EQ(lines[3], "spool KestrovaPlovix KestrovaPlovixWrite email1.msg msgno.txt ")
        << "a temporary file stayed";
    EXPECT_EQ(lines[4], "message 1 whole");
}

} // namespace
