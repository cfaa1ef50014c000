// Hand-off to painted row: the time from the start of a delivering run to the paint of its row in
// the display instance's list, for 50 messages one after another, with the change watch on the
// counter and with Timer1's 500 ms poll alone, measured side by side in one run.
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "platform/widgets/file_watch.h"
#include "platform/widgets/report_list.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <random>

namespace {

constexpr int Messages = 50;

// Notes when the list's viewport paints a row count it has not painted before.
class RowPaints : public QObject {
  public:
    explicit RowPaints(platform::ReportList& list) : list_(list) {
        list.viewport()->installEventFilter(this);
    }

    int painted = 0;
    BenchClock::time_point paintedAt;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && list_.topLevelItemCount() > painted) {
            painted = list_.topLevelItemCount();
            paintedAt = BenchClock::now();
        }
        return false;
    }

  private:
    platform::ReportList& list_;
};

void handleEventsFor(double milliseconds) {
    const auto until = BenchClock::now() + std::chrono::duration<double, std::milli>(milliseconds);
    while (BenchClock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

enum class Poll { WatchAndTimer, TimerAlone };

// The latencies of Messages hand-offs, in milliseconds.
std::vector<double> measure(BenchProgramFolder& folder, const std::string& message, Poll poll) {
    folder.emptySpool();
    StartupState state;
    state.folder = folder.path();
    state.args = {message};
    state.displayInstance = true;
    TForm1 form(std::move(state));
    form.show();
    // The change watch comes with the first tick.
    handleEventsFor(700);
    if (poll == Poll::TimerAlone) delete form.findChild<platform::FileChangeWatch*>();
    RowPaints rows(*form.ListView1);

    std::mt19937 random(1);
    std::uniform_real_distribution<double> pause(0, 100);
    std::vector<double> latencies;
    for (int i = 1; i <= Messages; ++i) {
        // Mail comes at any moment of the timer's period.
        handleEventsFor(pause(random));
        const auto start = BenchClock::now();
        const pid_t run = StartProcess({folder.file("plovix"), message});
        const auto bound = start + std::chrono::seconds(10);
        while (rows.painted < i && BenchClock::now() < bound)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        WaitProcess(run);
        if (rows.painted < i) {
            std::fprintf(stderr, "message %d got no row\n", i);
            std::exit(1);
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(rows.paintedAt - start).count());
    }
    form.close();
    return latencies;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BenchProgramFolder folder(PVX_PLOVIX);
    folder.holdInstanceMutex();
    const std::string message = folder.file("message.eml");
    WriteUsualMessage(message);
    const std::vector<double> watch = measure(folder, message, Poll::WatchAndTimer);
    const std::vector<double> timer = measure(folder, message, Poll::TimerAlone);
    std::printf("hand-off to painted row, %d messages one after another\n", Messages);
    std::printf(
        "  with the change watch: median %6.1f ms  95th percentile %6.1f ms  (target: median 50 ms)\n",
        Percentile(watch, 0.5), Percentile(watch, 0.95));
    std::printf("  with the timer alone:  median %6.1f ms  95th percentile %6.1f ms  (target: 500 ms)\n",
                Percentile(timer, 0.5), Percentile(timer, 0.95));
    std::printf("  ratio of the medians, timer / watch: %.1f\n",
                Percentile(timer, 0.5) / Percentile(watch, 0.5));
    return 0;
}
