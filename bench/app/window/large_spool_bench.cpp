// A display instance over a spool of 100000 messages, side by side in one run, alternating:
// the first poll (until its last row) against `cat` of the same files, and Escape until the window
// is gone against `rm` of the same files in directory order; for both, the longest time the
// window's loop answered nothing (a 2 ms timer's longest gap, as a ping would see it).
// `--quick` runs 10000 messages once.
#include "app/spool/spool_files.h"
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "bench/app/window/bench_events.h"
#include "platform/core/process_messages.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/toolkit_messages.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The first line cycles through 0 to 3 with n, so message 5 starts with "1" and message 8 with
// "0". The subject is an RFC 2047 encoded word followed by the number, which makes each header
// different.
std::string spoolMessage(int n) {
    std::string text = std::to_string(n % 4) + "\r\nReturn-Path: <anna@example.org>\r\n";
    text +=
        "From: Anna Kovacs <anna@example.org>\r\nSubject: =?ISO-8859-1?Q?r=E9sum=E9?= " + std::to_string(n) +
        "\r\nTo: team@example.org\r\n\r\n";
    // Twelve lines of 60 bytes give a body of 720 bytes, about 72 MB of body text over 100000
    // messages.
    for (int line = 0; line < 12; ++line)
        text += "Body text of the message, with some words to fill the line\r\n";
    return text;
}

// Messages are numbered from 1 without gaps, and the counter file, written last, holds the highest
// number. Each stream is a temporary that closes at the end of its statement, so every file is
// complete before the next is begun.
void fillSpool(const std::string& folder, int count) {
    for (int n = 1; n <= count; ++n)
        std::ofstream(MessageFilePath(folder, n), std::ios::binary) << spoolMessage(n);
    std::ofstream(CounterFilePath(folder), std::ios::binary) << count << "\r\n";
}

// The longest gap between two ticks of a 2 ms timer while it runs.
class LongestSilence : public QObject {
  public:
    LongestSilence() {
        // A coarse timer, Qt's default, may shift its ticks to save wake-ups, and that slack would
        // be counted as silence of the loop.
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        // Set before the timer starts, so a loop that is blocked from the beginning counts too: if
        // the first tick comes after 40 ms, the longest gap is 40 and not 0.
        last_ = BenchClock::now();
        timer_.start(2);
    }
    // Up to now: a handler that ends the measured work ends a silence too.
    double longest() {
        // The timer cannot tick while a handler runs, so the gap still open at this moment is
        // closed by hand. This also moves last_ forward, and a later gap is counted from here.
        tick();
        return longest_;
    }

  private:
    void tick() {
        const auto now = BenchClock::now();
        longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }
    QTimer timer_;
    BenchClock::time_point last_;
    double longest_ = 0;
};

// Long enough for 100000 messages on a loaded machine.
void handleEventsUntil(const std::function<bool()>& condition, const char* what) {
    HandleEventsUntil(condition, what, std::chrono::seconds(300));
}

// The time includes starting the process. A command that fails ends the whole run, because its
// time would stand for less work and distort the ratios.
double runCommand(const std::vector<std::string>& argv) {
    const auto start = BenchClock::now();
    if (WaitProcess(StartProcess(argv)) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0].c_str());
        std::exit(1);
    }
    return MillisecondsSince(start);
}

struct Round {
    double poll = 0, pollSilence = 0, close = 0, closeSilence = 0;
};

// Takes one display instance from construction to destruction and times its two phases separately,
// in milliseconds. The folder must hold messages 1 to count beforehand. The round ends with the
// messages deleted, so the caller has to fill the spool again before the next measurement.
Round displayRound(const std::string& folder, int count) {
    Round round;
    StartupState state;
    state.folder = folder;
    state.args = {"message.eml"};
    state.displayInstance = true;
    auto form = std::make_unique<TForm1>(std::move(state));
    {
        // Each phase has its own silence timer in its own block, so the idle time and the set-up
        // between the phases count in neither.
        LongestSilence silence;
        const auto start = BenchClock::now();
        form->show();
        handleEventsUntil([&] { return form->ListView1->topLevelItemCount() == count; }, "the first poll");
        round.poll = MillisecondsSince(start);
        round.pollSilence = silence.longest();
    }
    bool closed = false;
    // Connected before the key is pressed, so the signal cannot be missed. The lambda holds a
    // reference to closed, which is still alive when form.reset() destroys the sender.
    QObject::connect(form.get(), &TForm1::Closed, [&] { closed = true; });
    if (!QTest::qWaitForWindowExposed(form.get())) std::fprintf(stderr, "the window was not shown\n");
    {
        LongestSilence silence;
        const auto start = BenchClock::now();
        // The key goes to the native window handle, which exists only once the form has been
        // shown, and so takes Qt's window-level path to the widget.
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        handleEventsUntil([&] { return closed; }, "the close");
        round.close = MillisecondsSince(start);
        round.closeSilence = silence.longest();
    }
    // Destruction lies outside the measured close, and comes before the look at the files.
    form.reset();
    // Only the first and the last message are looked up, which keeps the check cheap at 100000
    // files. If either is still there, the close did less work than the rm it is compared with, so
    // the run stops.
    if (fs::exists(MessageFilePath(folder, 1)) || fs::exists(MessageFilePath(folder, count))) {
        std::fprintf(stderr, "the close left messages\n");
        std::exit(1);
    }
    return round;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetMessagePump(platform::HandleToolkitMessages);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int count = quick ? 10000 : 100000;
    const int rounds = quick ? 1 : 3;
    std::string pattern = (fs::temp_directory_path() / "plovix-large-spool-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const std::string folder = pattern;

    std::vector<double> poll, pollSilence, cat, close, closeSilence, rm;
    std::vector<double> mimePoll, mimePollSilence, mimeClose, mimeCloseSilence;
    for (int i = 0; i < rounds; ++i) {
        // Filled three times a round, because each display round and the rm use up the messages.
        // The cat only reads, so it shares this filling with the plain display round.
        fillSpool(folder, count);
        // The folder is passed as "$0", which spares quoting it inside the script. ls -U lists in
        // directory order without sorting, grep keeps the counter file out, and xargs splits the
        // names over as many commands as the argument limit demands.
        cat.push_back(
            runCommand({"sh", "-c", "cd \"$0\" && ls -U | grep '^email' | xargs cat > /dev/null", folder}));
        const Round round = displayRound(folder, count);
        poll.push_back(round.poll);
        pollSilence.push_back(round.pollSilence);
        close.push_back(round.close);
        closeSilence.push_back(round.closeSilence);
        fillSpool(folder, count);
        // Both kinds of round share one folder, so the settings are changed back right after this
        // one, before the next plain round.
        UseSettings(folder, PVX_STARTER_SETTINGS);
        const Round mime = displayRound(folder, count);
        UseSettings(folder, "");
        mimePoll.push_back(mime.poll);
        mimePollSilence.push_back(mime.pollSilence);
        mimeClose.push_back(mime.close);
        mimeCloseSilence.push_back(mime.closeSilence);
        fillSpool(folder, count);
        rm.push_back(runCommand({"sh", "-c", "cd \"$0\" && ls -U | grep '^email' | xargs rm", folder}));
        // The rm above takes only names that begin with "email", so the counter is removed here,
        // outside the measured time.
        fs::remove(CounterFilePath(folder));
    }
    fs::remove_all(folder);

    std::printf("a display instance over %d spooled messages, %d rounds (medians)\n", count, rounds);
    // The ratios here and below divide median by median; they are not medians of the ratios of
    // single rounds.
    std::printf(
        "  first poll, shown to last row: %8.1f ms  cat of the files %8.1f ms  ratio %.2f (target 1.2)\n",
        Median(poll), Median(cat), Median(poll) / Median(cat));
    std::printf("    longest time without an answer: %6.1f ms (target 100 ms)\n", Median(pollSilence));
    std::printf(
        "  Escape to the window's end:    %8.1f ms  rm of the files  %8.1f ms  ratio %.2f (target 3)\n",
        Median(close), Median(rm), Median(close) / Median(rm));
    std::printf("    longest time without an answer: %6.1f ms (target 100 ms)\n", Median(closeSilence));
    // The MIME figures are set against the same cat and rm medians as the plain ones.
    std::printf(
        "  with MIME reading on: first poll %8.1f ms, ratio to cat %.2f, longest time without an "
        "answer %.1f ms;\n    Escape %8.1f ms, ratio to rm %.2f, longest time without an answer %.1f ms\n",
        Median(mimePoll), Median(mimePoll) / Median(cat), Median(mimePollSilence), Median(mimeClose),
        Median(mimeClose) / Median(rm), Median(mimeCloseSilence));
    return 0;
}
