// A click on a row until the message pane has painted the body, for a multipart message read as
// MIME whose shown text is about 30000 characters (a quoted-printable UTF-8 plain part of 600
// lines, its HTML alternative and an attachment), against setPlainText of the same text plus the
// paint that follows in a plain QPlainTextEdit of the same size and font. Both are timed
// alternately in one loop, through the event loop, and reported side by side with their ratio.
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

// Line n of the reply: every fourth is quoted; each holds accented letters, as real mail does.
std::string bodyLine(int n) {
    std::string text = n % 4 == 0 ? "> " : "";
    text += "Line " + std::to_string(n) +
            " of the reply, caf\xC3\xA9 na\xC3\xAFve \xC5\x81\xC3\xB3"
            "d\xC5\xBA";
    while (text.size() < 48)
        text += " word";
    return text;
}

// The line as quoted-printable: every byte above 127, and "=", as =XX.
std::string quotedPrintable(const std::string& line) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 128 && c != '=') {
            out += c;
            continue;
        }
        out += '=';
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

std::string spoolMessage() {
    std::string file = "1\r\nFrom: =?UTF-8?Q?Ren=C3=A9_Dupont?= <rene@example.org>\r\n"
                       "Subject: =?UTF-8?Q?Re:_rapport_trimestriel?=\r\nTo: team@example.org\r\n"
                       "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
                       "--outer\r\nContent-Type: multipart/alternative; boundary=\"inner\"\r\n\r\n"
                       "--inner\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                       "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    for (int n = 0; n < BodyLines; ++n)
        file += quotedPrintable(bodyLine(n)) + "\r\n";
    file += "--inner\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n<html><body>";
    for (int n = 0; n < BodyLines; ++n)
        file += "<p>" + bodyLine(n) + "</p>\r\n";
    file += "</body></html>\r\n--inner--\r\n"
            "--outer\r\nContent-Type: application/pdf; name=\"report.pdf\"\r\n"
            "Content-Disposition: attachment; filename=\"report.pdf\"\r\nContent-Transfer-Encoding: "
            "base64\r\n\r\n";
    for (int n = 0; n < 300; ++n)
        file += "JVBERi0xLjQKJcfsj6IKNSAwIG9iago8PC9MZW5ndGggNiAwIFIvRmlsdGVyIC9GbGF0ZURlY29k\r\n";
    return file + "--outer--\r\n";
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
    QApplication::processEvents();
}

struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QPlainTextEdit> plain;
    QString text;

    Fixture() {
        char pattern[] = "/tmp/plovix-mime-viewer-bench.XXXXXX";
        folder = ::mkdtemp(pattern);
        std::ofstream(folder / "email1.msg", std::ios::binary) << spoolMessage();
        std::ofstream(folder / "msgno.txt", std::ios::binary) << "1\r\n";
        // The starter settings, which turn MIME reading on.
        std::filesystem::copy_file(PVX_STARTER_SETTINGS, folder / "Plovix.cfg");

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

void ClickToPaintedMime(benchmark::State& state) {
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
    state.counters["characters"] = static_cast<double>(fixture.text.size());
}
BENCHMARK(ClickToPaintedMime)->Unit(benchmark::kMicrosecond);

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
