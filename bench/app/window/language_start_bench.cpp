// The window's first showing with a "Plovix.lng" of many languages, until the language submenu
// holds its pages, for 10000, 30000 and 100000 languages side by side in one run, each against
// `cat` of the same file: the time per language stays the same when the work is linear in the file.
// Beside it the first opening of one page, which fills it, and of every page one after another.
// `--quick` stops at 10000.
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "bench/app/window/bench_events.h"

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

constexpr int PageSize = 1000;

// Opens the page as a user does and closes it again once it shows its entries.
void openPage(QMenu& page) {
    page.popup(QPoint(0, 0));
    HandleEventsUntil([&] { return page.isVisible() && page.actions().size() > 0; }, "a page's opening",
                      std::chrono::seconds(300));
    page.hide();
}

struct Figures {
    double start;
    double onePage;
    double everyPage;
};

Figures showAndOpen(const std::string& folder, int count) {
    StartupState state;
    state.folder = folder;
    const auto start = BenchClock::now();
    TForm1 form(std::move(state));
    form.show();
    const int pages = (count + PageSize - 1) / PageSize;
    HandleEventsUntil([&] { return form.Language1->actions().size() == pages; }, "the submenu's building",
                      std::chrono::seconds(300));
    Figures figures{};
    figures.start = MillisecondsSince(start);

    const QList<QAction*> entries = form.Language1->actions();
    const auto oneStart = BenchClock::now();
    openPage(*entries[pages / 2]->menu());
    figures.onePage = MillisecondsSince(oneStart);
    const auto everyStart = BenchClock::now();
    for (QAction* page : entries)
        openPage(*page->menu());
    figures.everyPage = MillisecondsSince(everyStart);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The screenless platform says at every page's opening that it grabs no keyboard.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.startsWith(QStringLiteral("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication application(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    char pattern[] = "/tmp/plovix-language-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    const std::string path = folder + "/Plovix.lng";
    std::printf("first showing with a Plovix.lng of many languages, until the submenu holds its pages\n");
    for (const int count : {10000, 30000, 100000}) {
        if (quick && count > 10000) break;
        writeLanguages(path, count);
        const auto catStart = BenchClock::now();
        WaitProcess(StartProcess({"cat", path}));
        const double cat = MillisecondsSince(catStart);
        const Figures figures = showAndOpen(folder, count);
        std::printf("  %6d languages (%5.1f MB): %8.1f ms  (%.2f us a language; cat %.1f ms)%s\n", count,
                    static_cast<double>(std::filesystem::file_size(path)) / 1e6, figures.start,
                    figures.start * 1000 / count, cat, count == 100000 ? "  (target under 1000 ms)" : "");
        std::printf("  %6s a page opened first: %.1f ms; every page opened in turn: %.1f ms\n", "",
                    figures.onePage, figures.everyPage);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
