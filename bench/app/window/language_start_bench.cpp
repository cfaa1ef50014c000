// The window's first showing with a "Plovix.lng" of many languages, until the language submenu
// holds all of them, for 10000, 30000 and 100000 languages side by side in one run, each against
// `cat` of the same file: the time per language stays the same when the work is linear in the file.
// `--quick` stops at 10000.
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"

#include <QApplication>
#include <QMenu>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void writeLanguages(const std::string& path, int count) {
    std::ofstream out(path, std::ios::binary);
    out << "[Language]\r\nActual=Language 2\r\n\r\n";
    for (int n = 1; n <= count; ++n)
        out << "[Language " << n << "]\r\nForm1ListView1Columns0Caption=From " << n
            << ":\r\nForm1Note1Caption=Note " << n << "\r\nPANEL_TEXT=%s new mail(s), language " << n
            << "\r\n\r\n";
}

// The entries of the submenu, those of its pages included.
qsizetype entryCount(const QMenu& menu) {
    qsizetype count = 0;
    for (const QAction* action : menu.actions())
        count += action->menu() ? action->menu()->actions().size() : 1;
    return count;
}

double showUntilMenuBuilt(const std::string& folder, int count) {
    StartupState state;
    state.folder = folder;
    const auto start = BenchClock::now();
    TForm1 form(std::move(state));
    form.show();
    const auto bound = start + std::chrono::seconds(300);
    while (entryCount(*form.Language1) < count) {
        if (BenchClock::now() > bound) {
            std::fprintf(stderr, "the submenu was not built in 300 s\n");
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return MillisecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    char pattern[] = "/tmp/plovix-language-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    const std::string path = folder + "/Plovix.lng";
    std::printf("first showing with a Plovix.lng of many languages, until the submenu holds them all\n");
    for (const int count : {10000, 30000, 100000}) {
        if (quick && count > 10000) break;
        writeLanguages(path, count);
        const auto catStart = BenchClock::now();
        WaitProcess(StartProcess({"cat", path}));
        const double cat = MillisecondsSince(catStart);
        const double shown = showUntilMenuBuilt(folder, count);
        std::printf("  %6d languages (%5.1f MB): %8.1f ms  (%.2f us a language; cat %.1f ms)%s\n", count,
                    static_cast<double>(std::filesystem::file_size(path)) / 1e6, shown, shown * 1000 / count,
                    cat, count == 100000 ? "  (target under 1000 ms)" : "");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
