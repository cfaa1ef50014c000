// Every file call of a delivery failed in turn: for each kind of call, each of its calls in a
// clean run, and each errno of the table, one run of the real program with the fault injector
// preloaded, then one clean delivery after it. Whatever fails, the status tells whether the
// message is in the spool, nothing spooled before is replaced or torn, and the numbering goes on.
#include "app/spool/spool_files.h"
#include "platform/core/named_mutex.h"
#include "tests/app/spool/program_copy.h"
#include "tests/platform/fault_injector.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#ifndef PVX_FAULT_SAMPLE
// The step through the table of cases: 1 runs them all, 5 runs rows 0, 5, 10 and so on. It must be
// at least 1, or the sampling loop never ends. Each call gives four rows in the order of the
// errnos, so an even step skips some errnos altogether, while an odd one comes round to all four.
#define PVX_FAULT_SAMPLE 1
#endif

namespace {

namespace fs = std::filesystem;

// A full disk, a failing device, a refused access, and a signal that interrupts the call.
constexpr int tableErrnos[] = {ENOSPC, EIO, EACCES, EINTR};
// The spool starts with messages 1 to 3 and the counter at 3, so the faulty run has to draw number
// 4.
constexpr int spooledBefore = 3;
constexpr int workers = 3;

// The number stands in the sender and in the body, so a file that was cut short or swapped with
// another old one differs from what is expected.
std::string oldMessage(int n) {
    return "-1\r\nFrom: old" + std::to_string(n) + "@example.org\r\nSubject: spooled before\r\n\r\nbody " +
           std::to_string(n) + "\r\n";
}

const std::string newMessage = "From: new@example.org\r\nSubject: the faulty run's\r\n\r\nnew body\r\n";
// As the spool holds it: the icon line, every line with CR LF.
const std::string newSpooled = "-1\r\nFrom: new@example.org\r\nSubject: the faulty run's\r\n\r\nnew body\r\n";
const std::string nextMessage = "From: next@example.org\r\nSubject: the run after\r\n\r\nnext body\r\n";

// The call of this kind to fail and the errno it fails with. The index counts from 1 within the
// kind; 0 means no fault.
struct Row {
    std::string call;
    int err;
    int index;
};

std::string describe(const Row& row) {
    return row.call + " #" + std::to_string(row.index) + " " + std::strerror(row.err);
}

// A path is handed over as an argument; for standard input the argument is "-" and the test writes
// the message to the child.
enum class Source { Path, StandardInput };

// One program folder of a worker; each case starts from the same spool.
class FaultedSpool {
  public:
    FaultedSpool() : program_(WindowProgram::Reporting) {}

    // The folder is used again for case after case, so whatever an earlier case spooled or left
    // half done has to go first.
    void reset() {
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("email") || name == "msgno.txt" || name == "tmp" || name.ends_with(".eml"))
                fs::remove_all(entry.path());
        }
        // The counter agrees with the highest message file here, which checkCase relies on when it
        // compares the two.
        WriteBytes(CounterFilePath(folder()), std::to_string(spooledBefore) + "\r\n");
        for (int n = 1; n <= spooledBefore; ++n)
            WriteBytes(MessageFilePath(folder(), n), oldMessage(n));
        WriteBytes(program_.file("new.eml"), newMessage);
        WriteBytes(program_.file("next.eml"), nextMessage);
    }

    // Runs one delivery of the new message with the fault (index 0: none); the status, and the
    // injector's report.
    std::pair<int, std::string> deliver(Source source, const Row& row, std::string& errorOutput) {
        // The report has a folder of its own, outside the one given to the injector as its scope.
        const std::string report = reports_.file("report");
        // Without this, a run that wrote no report would be judged by the "injected" of the run
        // before it.
        fs::remove(report);
        ChildProcess run = program_.startWith({source == Source::Path ? program_.file("new.eml") : "-"},
                                              {{"LD_PRELOAD", PVX_FAULT_PRELOAD},
                                               {fault::ScopeVariable, folder()},
                                               {fault::CallVariable, row.call},
                                               {fault::ErrnoVariable, std::to_string(row.err)},
                                               {fault::IndexVariable, std::to_string(row.index)},
                                               {fault::ReportVariable, report}});
        if (source == Source::StandardInput) run.writeInput(newMessage);
        // Closing ends the message for a run that reads standard input, which would otherwise wait
        // for more while the test waits for it.
        run.closeInput();
        const int status = run.wait();
        errorOutput = run.errorOutput();
        return {status, ReadBytes(report)};
    }

    // The message files by number, and the counter when its file reads as one.
    std::map<int, std::string> messageFiles() const {
        std::map<int, std::string> files;
        // The whole name has to match, so email4.msg.tmp is left out. A negative number is let in.
        static const std::regex name("email(-?[0-9]+)\\.msg");
        for (const auto& entry : fs::directory_iterator(folder())) {
            std::smatch m;
            const std::string file = entry.path().filename().string();
            if (std::regex_match(file, m, name)) files[std::stoi(m[1])] = ReadBytes(entry.path());
        }
        return files;
    }

    // No file gives no value, and a file that is not digits with CR LF gives -1. Both fail the
    // check against the highest message, so a torn counter is found as surely as a lost one.
    std::optional<int> counter() const {
        if (!fs::exists(CounterFilePath(folder()))) return std::nullopt;
        const std::string text = ReadBytes(CounterFilePath(folder()));
        static const std::regex number("([0-9]+)\r\n");
        std::smatch m;
        if (!std::regex_match(text, m, number)) return -1;
        return std::stoi(m[1]);
    }

    // Looks in the spool folder and in its tmp folder, which need not exist.
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> names;
        for (const std::string& place : {folder(), folder() + "/tmp"})
            if (fs::is_directory(place))
                for (const auto& entry : fs::directory_iterator(place))
                    if (entry.path().filename().string().find(".tmp") != std::string::npos)
                        names.push_back(entry.path().string());
        return names;
    }

    ProgramCopy& program() { return program_; }
    const std::string& folder() const { return program_.folder(); }

  private:
    ProgramCopy program_;
    TempFolder reports_;
};

// Reads pairs of a name and a count. The word "injected" stands alone, so it is passed over
// without reading a number: "a 3 injected b 2" gives a=3 and b=2.
std::map<std::string, int> countsOf(const std::string& report) {
    std::map<std::string, int> counts;
    std::istringstream lines(report);
    std::string name;
    int count = 0;
    while (lines >> name) {
        if (name == "injected") continue;
        lines >> count;
        counts[name] = count;
    }
    return counts;
}

// Checks the invariants of one faulty delivery and of the clean one after it; gives what broke.
std::string checkCase(FaultedSpool& spool, Source source, const Row& row) {
    spool.reset();
    std::string errorOutput;
    const auto [status, report] = spool.deliver(source, row, errorOutput);
    std::ostringstream broken;
    if (report.find("injected") == std::string::npos) broken << "the fault was never made; ";

    // Not const, because the lookup below adds an empty entry for a missing old message. An empty
    // text never equals the old one, so a lost file is reported like a replaced one.
    std::map<int, std::string> files = spool.messageFiles();
    for (int n = 1; n <= spooledBefore; ++n)
        if (files[n] != oldMessage(n)) broken << "email" << n << ".msg was replaced or lost; ";
    int copies = 0;
    for (const auto& [n, bytes] : files) {
        if (n <= spooledBefore) continue;
        // Only number 4 with the full text counts, so copies is 0 or 1. A torn file, or a whole
        // one under a later number, is broken.
        if (bytes == newSpooled && n == spooledBefore + 1)
            ++copies;
        else
            broken << "email" << n << ".msg is no whole message of its number; ";
    }
    // Both directions count: success without the message loses mail, and failure with the message
    // spooled would make a caller that tries again deliver it twice.
    if ((status == 0) != (copies == 1))
        broken << "status " << status << " with the message spooled " << copies << " times (" << errorOutput
               << "); ";
    // EINTR says only that a signal came in between, so the call has to be made again and the
    // delivery has to succeed.
    if (row.err == EINTR && status != 0)
        broken << "an interrupted call failed the run: " << errorOutput << "; ";
    const std::optional<int> counter = spool.counter();
    // The old numbers are in the map by now even if their files are gone, so this is at least 3. A
    // counter above it is allowed: a failed run may use up number 4 without leaving a file.
    const int highest = files.empty() ? 0 : files.rbegin()->first;
    if (!counter || *counter < highest)
        broken << "counter " << (counter ? *counter : 0) << " below email" << highest << "; ";
    // The mutex taken here is a temporary that is gone after the condition, so the test itself
    // does not block the next delivery.
    if (!platform::NamedMutex::tryCreate(spool.folder() + "/KestrovaPlovixWrite"))
        broken << "the spool lock is still held; ";

    // The next delivery draws the number after the counter and replaces nothing.
    const int expected = counter.value_or(0) + 1;
    // No variables are set, so this run has no injector. With the counter at 4 it must write
    // email5.msg, even if email4.msg was never made.
    ChildProcess next = spool.program().startWith({spool.program().file("next.eml")}, {});
    next.closeInput();
    if (const int nextStatus = next.wait(); nextStatus != 0)
        broken << "the next delivery failed: " << next.errorOutput() << "; ";
    const std::map<int, std::string> after = spool.messageFiles();
    for (const auto& [n, bytes] : files)
        if (after.count(n) == 0 || after.at(n) != bytes)
            broken << "the next delivery replaced email" << n << ".msg; ";
    if (after.count(expected) == 0 || after.at(expected) != "-1\r\n" + nextMessage)
        broken << "the next delivery is not email" << expected << ".msg; ";
    // Checked only after the clean delivery, so a leftover of the faulty run is no failure if the
    // next run clears it away.
    if (!spool.temporaryFiles().empty())
        broken << "a temporary file stayed: " << spool.temporaryFiles()[0] << "; ";
    return broken.str();
}

struct Scenario {
    const char* name;
    Source source;
};

// GoogleTest finds this by its name and prints the scenario with it, instead of the bytes of the
// struct.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class DeliveryFaultTable : public ::testing::TestWithParam<Scenario> {};

TEST_P(DeliveryFaultTable, StatusTellsWhetherTheMessageIsSpooledAndNothingSpooledIsLost) {
    const Scenario& scenario = GetParam();
    // One spool for each worker, made before the threads start. Worker w uses only spools[w], so
    // the cases share no folder and need no lock for it.
    std::vector<std::unique_ptr<FaultedSpool>> spools;
    for (int w = 0; w < workers; ++w)
        spools.push_back(std::make_unique<FaultedSpool>());

    // The table: every call that a clean delivery makes, by kind and index, by every errno.
    spools[0]->reset();
    std::string errorOutput;
    // The injector is loaded but makes no fault at index 0; its report gives the counts that the
    // table is built from.
    const auto [cleanStatus, cleanReport] = spools[0]->deliver(scenario.source, {"", 0, 0}, errorOutput);
    ASSERT_EQ(cleanStatus, 0) << errorOutput;
    std::vector<Row> rows;
    // A call made three times in the clean run gives 3 * 4 = 12 rows.
    for (const auto& [call, count] : countsOf(cleanReport))
        for (int index = 1; index <= count; ++index)
            for (const int err : tableErrnos)
                rows.push_back({call, err, index});
    // Guards against a test that passes because it tested nothing, for example when the injector
    // was not loaded. More than 40 rows means at least 11 calls of four errnos each.
    ASSERT_GT(rows.size(), 40u) << "the injector saw almost none of the delivery's calls:\n" << cleanReport;
    std::vector<Row> sample;
    for (size_t i = 0; i < rows.size(); i += PVX_FAULT_SAMPLE)
        sample.push_back(rows[i]);

    // Shared by the workers: each increment hands out a different row, so none is run twice and a
    // slow case holds up only its own worker.
    std::atomic<size_t> nextRow{0};
    std::mutex failuresMutex;
    // The workers collect their failures here, and the main thread reports them to GoogleTest at
    // the end.
    std::vector<std::string> failures;
    std::vector<std::thread> threads;
    // The worker number is captured by value, because the loop variable changes while the threads
    // run.
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (size_t i; (i = nextRow++) < sample.size();) {
                const std::string broken = checkCase(*spools[w], scenario.source, sample[i]);
                if (broken.empty()) continue;
                // Taken only once a case has failed. It also covers describe, whose strerror may
                // use a buffer shared between threads.
                const std::lock_guard lock(failuresMutex);
                failures.push_back(describe(sample[i]) + ": " + broken);
            }
        });
    // After the joins no thread writes to failures any more, so it is read below without the lock.
    for (std::thread& t : threads)
        t.join();

    std::cout << "delivery " << scenario.name << ": " << sample.size() << " fault cases";
    if (sample.size() != rows.size())
        std::cout << " (every " << PVX_FAULT_SAMPLE << "th of " << rows.size() << ")";
    std::cout << std::endl;
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

const Scenario scenarios[] = {{"by path", Source::Path}, {"from standard input", Source::StandardInput}};

// The names are spelled out because GoogleTest allows no spaces in a test name, which the
// scenarios' own names have.
INSTANTIATE_TEST_SUITE_P(, DeliveryFaultTable, ::testing::ValuesIn(scenarios), [](const auto& info) {
    return info.param.source == Source::Path ? std::string("ByPath") : std::string("FromStandardInput");
});

} // namespace
