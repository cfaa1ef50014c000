// A cold start: a fresh process that builds the display instance's window over a spool holding one
// message, until the list has painted its row, against a fresh process that builds a bare window
// of the same widgets (a label, a list with one row, two text edits) until the list has painted,
// alternating, side by side in one run. Each child prints the moment of its paint on the steady
// clock, which all processes share. Uses the display of DISPLAY, or the offscreen one without it.
// `--quick` runs three rounds.
#include "app/spool/spool_files.h"
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "platform/widgets/report_list.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Ends the process at the first paint of the list's viewport that shows a row, printing when.
class FirstRowPaint : public QObject {
  public:
    explicit FirstRowPaint(QTreeWidget& list) : list_(list) { list.viewport()->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && list_.topLevelItemCount() > 0) {
            // The paint itself is part of the time: print once it has been drawn.
            watched->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                             BenchClock::now().time_since_epoch())
                                                             .count()));
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

  private:
    QTreeWidget& list_;
};

int runForm(int argc, char** argv, const std::string& folder) {
    QApplication application(argc, argv);
    StartupState state;
    state.folder = folder;
    state.args = {folder + "/message.eml"};
    state.displayInstance = true;
    TForm1 form(std::move(state));
    form.setAttribute(Qt::WA_ShowWithoutActivating);
    const FirstRowPaint paint(*form.ListView1);
    form.show();
    return QApplication::exec();
}

int runBare(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Tool);
    window.setGeometry(255, 208, 597, 434);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("1 new e-mail(s) arrived!")));
    auto* list = new QTreeWidget;
    list->setHeaderLabels({QStringLiteral("From:"), QStringLiteral("Subject:"), QStringLiteral("To:")});
    list->addTopLevelItem(new QTreeWidgetItem(
        QStringList{QStringLiteral("Sender"), QStringLiteral("Subject"), QStringLiteral("you@example.org")}));
    layout->addWidget(list);
    layout->addWidget(new QPlainTextEdit);
    layout->addWidget(new QPlainTextEdit);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    const FirstRowPaint paint(*list);
    window.show();
    return QApplication::exec();
}

std::string ownPath() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Milliseconds from the start of a child of this program in the mode arguments to its paint.
double timeChild(const std::string& arguments) {
    const auto start = BenchClock::now();
    FILE* child = ::popen(("exec '" + ownPath() + "' " + arguments).c_str(), "r");
    long long paintedAt = 0;
    const bool told = child && std::fscanf(child, "%lld", &paintedAt) == 1;
    if (child) ::pclose(child);
    if (!told) {
        std::fprintf(stderr, "the child %s painted no row\n", arguments.c_str());
        std::exit(1);
    }
    const auto painted = BenchClock::time_point(std::chrono::nanoseconds(paintedAt));
    return std::chrono::duration<double, std::milli>(painted - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 3 && std::strcmp(argv[1], "--form") == 0) return runForm(argc, argv, argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) return runBare(argc, argv);
    const int rounds = argc > 1 && std::strcmp(argv[1], "--quick") == 0 ? 3 : 15;

    char pattern[] = "/tmp/plovix-cold-start-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    std::ofstream(folder + "/message.eml", std::ios::binary) << "From: Sender\r\n\r\nbody\r\n";
    std::vector<double> form, mimeForm, bare;
    for (int round = 0; round < rounds; ++round) {
        for (const bool mime : {false, true}) {
            // The spool as the first delivery leaves it, before its window's first poll.
            std::ofstream(MessageFilePath(folder, 1), std::ios::binary)
                << "-1\r\nFrom: Sender <sender@example.org>\r\nSubject: Hello\r\nTo: "
                   "you@example.org\r\n\r\nbody\r\n";
            std::ofstream(CounterFilePath(folder), std::ios::binary) << "1\r\n";
            UseSettings(folder, mime ? PVX_STARTER_SETTINGS : "");
            (mime ? mimeForm : form).push_back(timeChild("--form '" + folder + "'"));
        }
        UseSettings(folder, "");
        bare.push_back(timeChild("--bare"));
    }
    std::filesystem::remove_all(folder);
    const double window = Percentile(form, 0.5), anchor = Percentile(bare, 0.5);
    std::printf("cold start to the first painted row, %d rounds (medians)\n", rounds);
    std::printf("  bare window of the same widgets: %7.1f ms\n", anchor);
    std::printf("  display instance:                %7.1f ms  ratio %.2f (target 1.5)\n", window,
                window / anchor);
    std::printf("  the same, MIME reading on:       %7.1f ms  ratio %.2f\n", Median(mimeForm),
                Median(mimeForm) / anchor);
    return 0;
}
