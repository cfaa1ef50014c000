// A burst of deliveries beside a live display instance: 1000 runs of plovix started at once while
// this program's own window (the display instance, holding its mutex) polls and lists them, with
// an empty spool and with 10000 rows already listed, against 1000 `cp` of the same message started
// at once, alternating, side by side in one run. Prints the medians and their ratios, the time until
// the last row is listed, and how many polls the burst took. Fails unless every message is listed
// once, in order. `--quick` runs a small burst once, for a look that costs little.
#include "app/spool/spool_files.h"
#include "app/window/poller.h"
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "bench/app/window/bench_events.h"
#include "platform/widgets/report_list.h"

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

struct Sizes {
    int burst = 1000;
    int present = 10000;
    int rounds = 3;
};

// Starts every command at once from a thread of its own, so that the window's loop goes on
// meanwhile, and waits for all of them; done turns true at the end.
class Burst {
  public:
    explicit Burst(std::vector<std::vector<std::string>> commands)
        : thread_([this, commands = std::move(commands)] {
              std::vector<pid_t> runs;
              runs.reserve(commands.size());
              for (const auto& argv : commands)
                  runs.push_back(StartProcess(argv));
              for (const pid_t run : runs)
                  if (WaitProcess(run) != 0) failed = true;
              done = true;
          }) {}
    ~Burst() { thread_.join(); }

    std::atomic<bool> done = false;
    std::atomic<bool> failed = false;

  private:
    std::thread thread_;
};

// Long enough for a burst on a loaded machine.
void handleEventsUntil(const std::function<bool()>& condition, const char* what) {
    HandleEventsUntil(condition, what, std::chrono::seconds(120));
}

void writeSpool(const std::string& folder, const std::string& message, int count) {
    std::ifstream in(message, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int n = 1; n <= count; ++n)
        std::ofstream(MessageFilePath(folder, n), std::ios::binary) << "-1\r\n" << body;
    if (count > 0) std::ofstream(CounterFilePath(folder), std::ios::binary) << count << "\r\n";
}

// Polls that listed something: a loop pass in which rows came counts as one.
class PollCount : public QObject {
  public:
    explicit PollCount(platform::ReportList& list) {
        connect(list.model(), &QAbstractItemModel::rowsInserted, this, [this] { seen_ = true; });
    }
    void pass() {
        if (seen_) ++polls;
        seen_ = false;
    }
    int polls = 0;

  private:
    bool seen_ = false;
};

struct Delivery {
    double delivered = 0;
    double listed = 0;
    int polls = 0;
};

Delivery deliverBurst(BenchProgramFolder& folder, const std::string& message, int present, int burst) {
    folder.emptySpool();
    writeSpool(folder.path(), message, present);
    StartupState state;
    state.folder = folder.path();
    state.args = {message};
    state.displayInstance = true;
    TForm1 form(std::move(state));
    form.show();
    handleEventsUntil(
        [&] { return form.ListView1->topLevelItemCount() == present && LastShownNumber == present; },
        "the rows already present");
    // The change watch comes with the first tick at the latest.
    const auto settle = BenchClock::now() + std::chrono::milliseconds(700);
    handleEventsUntil([&] { return BenchClock::now() > settle; }, "the first tick");

    PollCount polls(*form.ListView1);
    std::vector<std::vector<std::string>> commands(burst, {folder.file("plovix"), message});
    Delivery result;
    const auto start = BenchClock::now();
    {
        Burst runs(std::move(commands));
        handleEventsUntil(
            [&] {
                polls.pass();
                return runs.done.load();
            },
            "the deliveries");
        result.delivered = MillisecondsSince(start);
        if (runs.failed) {
            std::fprintf(stderr, "a delivery failed\n");
            std::exit(1);
        }
    }
    handleEventsUntil(
        [&] {
            polls.pass();
            return form.ListView1->topLevelItemCount() == present + burst;
        },
        "the rows of the burst");
    result.listed = MillisecondsSince(start);
    result.polls = polls.polls;
    for (int i = 0; i < present + burst; ++i)
        if (form.ListView1->topLevelItem(i)->data(0, MessageNumberRole).toInt() != i + 1) {
            std::fprintf(stderr, "row %d does not show message %d\n", i + 1, i + 1);
            std::exit(1);
        }
    form.Timer1->stop();
    return result;
}

double copyBurst(BenchProgramFolder& folder, const std::string& message, int burst) {
    const std::string copies = folder.file("copies");
    std::filesystem::create_directories(copies);
    std::vector<std::vector<std::string>> commands;
    for (int i = 0; i < burst; ++i)
        commands.push_back({"cp", message, copies + "/m" + std::to_string(i)});
    const auto start = BenchClock::now();
    {
        Burst runs(std::move(commands));
        handleEventsUntil([&] { return runs.done.load(); }, "the copies");
    }
    const double took = MillisecondsSince(start);
    std::filesystem::remove_all(copies);
    return took;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Sizes sizes;
    if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) sizes = {100, 1000, 1};
    BenchProgramFolder folder(PVX_PLOVIX);
    folder.holdInstanceMutex();
    const std::string message = folder.file("message.eml");
    WriteUsualMessage(message);

    // Each case with MIME reading off (the targets' case) and on.
    struct Case {
        int present;
        bool mime;
        std::vector<double> delivered, listed, polls;
    };
    std::vector<Case> cases{{0, false, {}, {}, {}},
                            {sizes.present, false, {}, {}, {}},
                            {0, true, {}, {}, {}},
                            {sizes.present, true, {}, {}, {}}};
    std::vector<double> cp;
    for (int round = 0; round < sizes.rounds; ++round) {
        for (Case& c : cases) {
            cp.push_back(copyBurst(folder, message, sizes.burst));
            UseSettings(folder.path(), c.mime ? PVX_STARTER_SETTINGS : "");
            const Delivery delivery = deliverBurst(folder, message, c.present, sizes.burst);
            c.delivered.push_back(delivery.delivered);
            c.listed.push_back(delivery.listed);
            c.polls.push_back(delivery.polls);
        }
    }
    UseSettings(folder.path(), "");
    const double anchor = Median(cp);
    std::printf("%d deliveries at once beside a listing display instance, %d rounds (medians)\n", sizes.burst,
                sizes.rounds);
    std::printf("  %d cp at once:                   %8.1f ms\n", sizes.burst, anchor);
    for (const Case& c : cases)
        std::printf(
            "  plovix, %5d rows present, MIME reading %-3s %8.1f ms  ratio %.2f%s  all listed after %.1f "
            "ms, %.0f polls\n",
            c.present, c.mime ? "on:" : "off:", Median(c.delivered), Median(c.delivered) / anchor,
            c.mime ? "" : " (target 1.5)", Median(c.listed), Median(c.polls));
    return 0;
}
