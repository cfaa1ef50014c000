// Spools in a bad state and runs killed midway: each bad state is one clear error, nothing spooled
// is lost, and no run waits without end (the test's time limit catches a wait).
#include "app/spool/spool_files.h"
#include "platform/core/named_mutex.h"
#include "tests/app/spool/program_copy.h"
#include "tests/platform/case_name.h"

#include <algorithm>
#include <csignal>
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

// Files that a writer left unfinished, in the program folder or its folder of temporary files.
std::vector<std::string> temporaryFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& place : {folder, folder + "/tmp"})
        if (fs::is_directory(place))
            for (const auto& entry : fs::directory_iterator(place))
                if (entry.path().filename().string().find(".tmp") != std::string::npos)
                    names.push_back(entry.path().string());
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
    {"a counter that is no number is the numeric format error",
     [](const ProgramCopy& p) { WriteBytes(CounterFilePath(p.folder()), "abc\r\n"); }, "msgno.txt",
     "Invalid numeric format"},
    {"a counter beyond 32 bits is no number either",
     [](const ProgramCopy& p) { WriteBytes(CounterFilePath(p.folder()), "99999999999\r\n"); }, "msgno.txt",
     "Invalid numeric format"},
    {"a negative counter is damaged, never the number of a file",
     [](const ProgramCopy& p) { WriteBytes(CounterFilePath(p.folder()), "-5\r\n"); }, "msgno.txt",
     "Message counter below 0"},
    {"a counter of mode 444 and another owner is not replaced by a rename",
     [](const ProgramCopy& p) {
         const std::string counter = CounterFilePath(p.folder());
         if (::geteuid() == 0) mustSucceed(::chown(counter.c_str(), 0, 0), "chown");
         mustSucceed(::chmod(counter.c_str(), 0444), "chmod");
     },
     "msgno.txt", "Permission denied", User::Unprivileged},
    {"a read-only folder",
     [](const ProgramCopy& p) { mustSucceed(::chmod(p.folder().c_str(), 0555), "chmod"); }, "msgno.txt",
     "Permission denied", User::Unprivileged},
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
    ProgramCopy program(WindowProgram::Reporting);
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
    for (const auto& entry : fs::directory_iterator(program.folder()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("email-")) << entry.path();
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
echo "temporary $(ls "$disk/tmp" | tr '\n' ' ')"
)sh";

TEST(FullDisk, FailsTheHandOffWithTheMessageFilesErrorAndKeepsTheSpool) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    if (ChildProcess({"/usr/bin/unshare", "-m", "true"}).wait() != 0) GTEST_SKIP() << "no mount namespace";
    ProgramCopy program(WindowProgram::Reporting);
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
    ASSERT_EQ(lines.size(), 6u) << run.errorOutput();
    EXPECT_EQ(lines[0], "status 1");
    EXPECT_NE(lines[1].find(disk.file("email2.msg")), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("No space left on device"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "counter 2") << "the number is drawn before the copy";
    EXPECT_EQ(lines[3],
              "spool KestrovaPlovix KestrovaPlovixError KestrovaPlovixWrite email1.msg msgno.txt tmp ")
        << "a file stayed";
    EXPECT_EQ(lines[5], "temporary ") << "a temporary file stayed";
    EXPECT_EQ(lines[4], "message 1 whole");
}

// A message that tells its run apart, with both kinds of line end.
std::string runMessage(int run) {
    std::string text = "From: run" + std::to_string(run) + "@example.org\r\nSubject: run " +
                       std::to_string(run) + "\r\n\r\n";
    for (int line = 0; line < 60; ++line)
        text +=
            "line " + std::to_string(line) + " of run " + std::to_string(run) + (line % 2 ? "\r" : "\r\n");
    return text;
}

std::string spooledForm(const std::string& message) {
    std::string text = "-1\r\n";
    for (size_t i = 0; i < message.size(); ++i) {
        text += message[i];
        if (message[i] == '\r' && (i + 1 == message.size() || message[i + 1] != '\n')) text += '\n';
    }
    return text;
}

TEST(KilledRuns, LeaveEverySurvivorsMessageOnceAndWholeAndNoTemporaryFileOnceTheSpoolIsNextUsed) {
#ifdef PVX_CONCURRENT_RUNS
    constexpr int Runs = PVX_CONCURRENT_RUNS;
#else
    constexpr int Runs = 1000;
#endif
    ProgramCopy program(WindowProgram::Reporting);
    TempFolder messages;
    ChildProcess display({PVX_PROCESS_HELPER, "hold", program.file("KestrovaPlovix")});
    ASSERT_EQ(display.readLine(), "held");

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> percent(0, 99);

    // Every third run reads standard input, which comes in two halves, the second at a random moment.
    enum class Event { Kill, FinishInput };
    // The runs come in crowds that queue for the spool at once, so that a kill meets each run
    // waiting, handing over, or reading its input. A crowd waits only for itself: a thousand runs
    // at once, each trying the spool lock every millisecond, leave a loaded machine hardly any
    // time for the one that holds it.
    constexpr int Crowd = 100;
    std::map<std::string, int> expected;
    int killed = 0;
    for (int first = 0; first < Runs; first += Crowd) {
        const int end = std::min(Runs, first + Crowd);
        // Each event comes once so many runs of the crowd have ended, never at a time: however fast
        // or slow the machine, a kill comes while most of the crowd still runs, and the rest of an
        // input comes before the runs that never wait for input have all ended.
        struct Planned {
            int afterEnded;
            int run;
            Event event;
        };
        std::vector<Planned> planned;
        const int size = end - first, fromPaths = size - (size + 2) / 3;
        std::uniform_int_distribution<int> killAfter(0, size / 2), inputAfter(0, fromPaths - 1);
        std::vector<std::unique_ptr<ChildProcess>> runs;
        // The spool stays locked until every run of the crowd has started.
        ChildProcess spoolUser({PVX_PROCESS_HELPER, "hold", program.file("KestrovaPlovixWrite")});
        ASSERT_EQ(spoolUser.readLine(), "held");
        for (int i = first; i < end; ++i) {
            const bool fromInput = i % 3 == 0;
            const std::string message = runMessage(i);
            if (!fromInput) WriteBytes(messages.file(std::to_string(i)), message);
            runs.push_back(std::make_unique<ChildProcess>(
                program.start({fromInput ? "-" : messages.file(std::to_string(i))}, Display::None)));
            if (fromInput) {
                runs.back()->writeInput(message.substr(0, message.size() / 2));
                planned.push_back({inputAfter(random), i, Event::FinishInput});
            }
            if (percent(random) < 10) planned.push_back({killAfter(random), i, Event::Kill});
        }
        std::stable_sort(planned.begin(), planned.end(),
                         [](const Planned& a, const Planned& b) { return a.afterEnded < b.afterEnded; });
        spoolUser.closeInput();
        for (size_t next = 0; next < planned.size();) {
            const auto endedRuns =
                std::count_if(runs.begin(), runs.end(), [](auto& run) { return !run->running(); });
            for (; next < planned.size() && planned[next].afterEnded <= endedRuns; ++next) {
                ChildProcess& child = *runs[planned[next].run - first];
                if (planned[next].event == Event::Kill) {
                    child.kill(SIGKILL);
                } else {
                    const std::string message = runMessage(planned[next].run);
                    child.writeInput(message.substr(message.size() / 2));
                    child.closeInput();
                }
            }
            std::this_thread::sleep_for(1ms);
        }

        // Each message is spooled once at most, and a survivor's exactly once.
        for (int i = first; i < end; ++i) {
            ChildProcess& child = *runs[i - first];
            const int status = child.wait();
            if (status == 128 + SIGKILL) {
                ++killed;
                expected.emplace(spooledForm(runMessage(i)), 0);
            } else {
                EXPECT_EQ(status, 0) << "run " << i << ": " << child.errorOutput();
                expected.emplace(spooledForm(runMessage(i)), 1);
            }
        }
    }
    EXPECT_GT(killed, Runs / 40) << "too few runs met their kill while they ran";
    std::map<std::string, int> found;
    for (const std::int32_t n : SpooledMessageNumbers(program.folder(), 1, ReadCounter(program.folder()))) {
        const std::string bytes = ReadBytes(MessageFilePath(program.folder(), n));
        ++found[bytes];
        EXPECT_TRUE(expected.contains(bytes)) << "message file " << n << " is not one whole message";
    }
    for (const auto& [bytes, survivor] : expected) {
        const int times = found.contains(bytes) ? found.at(bytes) : 0;
        if (survivor)
            EXPECT_EQ(times, 1) << bytes.substr(0, 60);
        else
            EXPECT_LE(times, 1) << bytes.substr(0, 60);
    }
    EXPECT_TRUE(platform::NamedMutex::tryCreate(program.file("KestrovaPlovixWrite")).has_value());

    // The next use of the spool clears what the killed runs left.
    ChildProcess next = program.start({messages.file("1")}, Display::None);
    EXPECT_EQ(next.wait(), 0) << next.errorOutput();
    EXPECT_TRUE(temporaryFilesIn(program.folder()).empty());
}

TEST(KilledRuns, OfStandardInputNeverLeaveAPartialMessageNorTheSpoolLocked) {
    constexpr int Runs = 30;
    ProgramCopy program(WindowProgram::Reporting);
    ChildProcess display({PVX_PROCESS_HELPER, "hold", program.file("KestrovaPlovix")});
    ASSERT_EQ(display.readLine(), "held");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 5000);

    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int i = 0; i < Runs; ++i) {
        runs.push_back(std::make_unique<ChildProcess>(program.start({"-"}, Display::None)));
        runs.back()->writeInput(runMessage(i).substr(0, 100));
    }
    // Runs 0 to 19 get the rest of their input; every other one of them is then killed at a random
    // moment of its hand-off. Runs 20 to 29 are killed while they read, the last three after all
    // others have ended, so their temporary files are still there for the next run to clear.
    for (int i = 0; i < 20; ++i) {
        runs[i]->writeInput(runMessage(i).substr(100));
        runs[i]->closeInput();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        if (i % 2) runs[i]->kill(SIGKILL);
    }
    for (int i = 20; i < 27; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        runs[i]->kill(SIGKILL);
    }
    for (int i = 0; i < 27; ++i)
        runs[i]->wait();
    for (int i = 27; i < Runs; ++i) {
        runs[i]->kill(SIGKILL);
        runs[i]->wait();
    }

    std::map<std::string, int> whole;
    for (int i = 0; i < Runs; ++i)
        whole.emplace(spooledForm(runMessage(i)), i);
    for (const std::int32_t n : SpooledMessageNumbers(program.folder(), 1, ReadCounter(program.folder())))
        EXPECT_TRUE(whole.contains(ReadBytes(MessageFilePath(program.folder(), n)))) << "message file " << n;
    for (int i = 0; i < 20; i += 2)
        EXPECT_EQ(runs[i]->wait(), 0) << runs[i]->errorOutput();
    EXPECT_TRUE(platform::NamedMutex::tryCreate(program.file("KestrovaPlovixWrite")).has_value());
    EXPECT_GE(temporaryFilesIn(program.folder()).size(), 3u) << "the runs killed last left no file to clear";

    ChildProcess next = program.start({"-"}, Display::None);
    next.closeInput();
    EXPECT_EQ(next.wait(), 0) << next.errorOutput();
    EXPECT_TRUE(temporaryFilesIn(program.folder()).empty());
}

} // namespace
