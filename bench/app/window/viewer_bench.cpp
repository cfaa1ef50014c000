// A click on a row until the message pane has painted the message, for a 30000-byte message of
// 600 lines, against setPlainText of the same text plus the paint that follows in a plain
// QPlainTextEdit of the same size and font. Both are timed alternately in one loop, through the
// event loop, and reported side by side with their ratio.
#include "app/window/pvx_u1.h"
#include "platform/widgets/report_list.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BodyLines = 600;
constexpr size_t FileSize = 30000;

// A spool message file of exactly 30000 bytes: the icon line, a header, then 600 lines of a reply
// in which every fourth line is quoted.
std::string spoolMessage() {
    const std::string header = "1\r\nFrom: Anna Kovacs <anna@example.org>\r\nSubject: Re: report\r\n"
                               "To: team@example.org\r\n\r\n";
    const size_t lineBytes = (FileSize - header.size()) / BodyLines - 2;
    std::string file = header;
    for (int line = 0; line < BodyLines; ++line) {
        std::string text = line % 4 == 0 ? "> " : "";
        while (text.size() < lineBytes)
            text += "words of the body ";
        text.resize(lineBytes);
        file += text + "\r\n";
    }
    // The rest of the 30000 bytes goes to the last line.
    file.insert(file.size() - 2, std::string(FileSize - file.size(), 'z'));
    return file;
}

// Counts the paints that reach a widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Handles events until the widget has been painted once more; a paint that never comes ends the
// run instead of hanging it.
void untilPainted(const PaintCounter& counter, int before) {
    const auto start = Clock::now();
    while (counter.paints == before) {
        QApplication::processEvents();
        if (Clock::now() - start > std::chrono::seconds(5)) {
            std::fputs("no paint came within 5 s\n", stderr);
            std::exit(1);
        }
    }
    // The paint ran inside the event that the counter saw; what it posted runs too.
    QApplication::processEvents();
}

struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QPlainTextEdit> plain;
    QString text;

    Fixture() {
        char pattern[] = "/tmp/plovix-viewer-bench.XXXXXX";
        folder = ::mkdtemp(pattern);
        const std::string message = spoolMessage();
        std::ofstream(folder / "email1.msg", std::ios::binary) << message;
        std::ofstream(folder / "msgno.txt", std::ios::binary) << "1\r\n";

        StartupState state;
        state.folder = folder.string();
        state.args = {"message.eml"};
        state.messageCount = 1;
        state.displayInstance = true;
        form = std::make_unique<TForm1>(std::move(state));
        form->show();
        form->Timer1Timer(form->Timer1);
        form->Timer1->stop();
        form->ListView1->setCurrentItem(form->ListView1->topLevelItem(0));

        // The same text as the pane shows, in the pane's size and font.
        form->ListView1Click(form->ListView1);
        text = form->Memo1->toPlainText();
        plain = std::make_unique<QPlainTextEdit>();
        plain->setLineWrapMode(QPlainTextEdit::NoWrap);
        plain->setFont(form->Memo1->font());
        plain->resize(form->Memo1->size());
        plain->show();
        plain->setPlainText(text);
        QApplication::processEvents();
    }
    ~Fixture() {
        form.reset();
        std::filesystem::remove_all(folder);
    }
};

void ClickToPainted(benchmark::State& state) {
    Fixture fixture;
    PaintCounter memoPaints(*fixture.form->Memo1->viewport());
    PaintCounter plainPaints(*fixture.plain->viewport());
    Clock::duration viewer{};
    Clock::duration plain{};
    bool viewerFirst = true;
    for (auto _ : state) {
        // Alternate the order, so that neither always runs with the other's caches warm.
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == viewerFirst) {
                const int before = memoPaints.paints;
                const auto start = Clock::now();
                fixture.form->ListView1Click(fixture.form->ListView1);
                untilPainted(memoPaints, before);
                viewer += Clock::now() - start;
            } else {
                const int before = plainPaints.paints;
                const auto start = Clock::now();
                fixture.plain->setPlainText(fixture.text);
                untilPainted(plainPaints, before);
                plain += Clock::now() - start;
            }
        }
        viewerFirst = !viewerFirst;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double viewerUs = std::chrono::duration<double, std::micro>(viewer).count() / iterations;
    const double plainUs = std::chrono::duration<double, std::micro>(plain).count() / iterations;
    state.counters["click_to_painted_us"] = viewerUs;
    state.counters["setPlainText_paint_us"] = plainUs;
    state.counters["ratio"] = viewerUs / plainUs;
    state.counters["lines"] = fixture.form->Memo1->Lines().Count();
}
BENCHMARK(ClickToPainted)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
