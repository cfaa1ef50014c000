// Times the close of the window, measured side by side in one run, alternating, as medians:
// the spool clean-up of 1000 spooled messages against one `rm` of the same files (ratio), and
// the time from Escape to the end of a display instance that lists 1000 rows.
// Works in a temporary folder of its own, removed at the end.
#include "app/spool/spool_cleanup.h"
#include "app/spool/spool_files.h"
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "platform/core/process_messages.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/toolkit_messages.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MessageCountInSpool = 1000;
// With an odd number of rounds the median is a time that was really measured, the eighth of the
// fifteen in order.
constexpr int Rounds = 15;

using Clock = std::chrono::steady_clock;

std::string spoolMessage(int n) {
    std::string text = "-1\r\nFrom: Anna Kovacs <anna@example.org>\r\nSubject: report " + std::to_string(n) +
                       "\r\nTo: team@example.org\r\n\r\n";
    // Forty lines of 60 bytes make a body of 2400 bytes.
    for (int line = 0; line < 40; ++line)
        text += "Body text of the message, with some words to fill the line\r\n";
    return text;
}

// Returns the paths of the message files alone. The counter file is left out, so timeRm deletes
// only messages and main unlinks the counter itself.
std::vector<std::string> fillSpool(const std::string& folder) {
    std::vector<std::string> files;
    for (int n = 1; n <= MessageCountInSpool; ++n) {
        files.push_back(MessageFilePath(folder, n));
        std::ofstream(files.back(), std::ios::binary) << spoolMessage(n);
    }
    std::ofstream(CounterFilePath(folder), std::ios::binary) << MessageCountInSpool << "\r\n";
    return files;
}

// All paths go to a single rm. The argument array is built before the clock starts and points into
// the strings of files, so the vector must stay unchanged until the child has called execvp. The
// measured time covers the fork, the exec and the wait.
double timeRm(const std::vector<std::string>& files) {
    std::vector<char*> argv{const_cast<char*>("rm")};
    for (const std::string& f : files)
        argv.push_back(const_cast<char*>(f.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp("rm", argv.data());
        // Reached only if execvp fails. _exit skips the exit handlers and the stdio buffers that
        // the child inherited from the benchmark.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return SecondsSince(start);
}

// Escape pressed on a shown display instance that lists the whole spool, until its loop has
// ended and the window is gone.
double timeEscapeToEnd(const std::string& folder, int& rows) {
    fillSpool(folder);
    StartupState state;
    state.folder = folder;
    state.args = {"message.eml"};
    state.displayInstance = true;
    auto form = std::make_unique<TForm1>(std::move(state));
    // Called directly, so the first poll does not wait for a tick. The loop below then handles
    // events until all rows are listed, which keeps the listing out of the measured time.
    form->Timer1Timer(form->Timer1);
    while (form->ListView1->topLevelItemCount() < MessageCountInSpool)
        QCoreApplication::processEvents();
    rows = form->ListView1->topLevelItemCount();
    // Closing the form ends QApplication::exec() below, and with it the wait.
    QObject::connect(form.get(), &TForm1::Closed, qApp, &QCoreApplication::quit);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) std::fprintf(stderr, "the window was not shown\n");
    Clock::time_point start;
    // The key is pressed from inside the running loop, since a quit() called before exec() would
    // have no effect. Taking the start time here also leaves the loop's own start out of the
    // figure.
    QTimer::singleShot(0, [&] {
        start = Clock::now();
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    });
    QApplication::exec();
    // The destruction of the form belongs to the measured time, so the clock is read after it.
    form.reset();
    return SecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetMessagePump(platform::HandleToolkitMessages);
    char pattern[] = "/tmp/plovix-shutdown-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);

    std::vector<double> cleanUp, rm, escape;
    int rows = 0;
    bool emptied = true;
    for (int round = 0; round < Rounds; ++round) {
        fillSpool(folder);
        std::int32_t counter = 0;
        const auto start = Clock::now();
        EmptySpool(folder, counter);
        cleanUp.push_back(SecondsSince(start));
        // One bad round keeps this false for the rest of the run. A round passes if EmptySpool set
        // counter to 1000 and no message number from 1 up is left in the folder.
        emptied =
            emptied && counter == MessageCountInSpool && SpooledMessageNumbers(folder, 1, INT32_MAX).empty();

        // EmptySpool has just cleared the folder, so the same messages are written again for rm.
        // timeEscapeToEnd fills the spool itself.
        const std::vector<std::string> files = fillSpool(folder);
        rm.push_back(timeRm(files));
        ::unlink(CounterFilePath(folder).c_str());

        escape.push_back(timeEscapeToEnd(folder, rows));
    }
    std::filesystem::remove_all(folder);

    // The times are kept in seconds, and the factor 1e3 turns them into milliseconds.
    std::printf("spool clean-up of %d messages: %.2f ms\n", MessageCountInSpool, Median(cleanUp) * 1e3);
    std::printf("rm of the same files:          %.2f ms\n", Median(rm) * 1e3);
    std::printf("ratio clean-up / rm: %.2f (target: 3 or less)\n", Median(cleanUp) / Median(rm));
    std::printf("Escape to the end of a display instance with %d rows: %.2f ms\n", rows,
                Median(escape) * 1e3);
    // The exit status reports whether the work was complete, not whether the target was met. The
    // row count comes from the last round.
    return emptied && rows == MessageCountInSpool ? 0 : 1;
}
