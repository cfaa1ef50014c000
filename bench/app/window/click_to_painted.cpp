/*
 * Measures how long the message pane takes from a click on its row to its paint, against a plain
 * text edit given the same text. The fixture spools one message, has the window list it and copies
 * the pane's text and look to the plain edit. The timing then refills both once per iteration, and
 * event filters on the two viewports count paints to tell when each is done. The fixture must
 * outlive the timing, which works on its widgets.
 */
#include "bench/app/window/click_to_painted.h"

#include "platform/widgets/report_list.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Counts the paints that reach a widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    // Runs before the widget handles the event, so the count rises just ahead of the drawing;
    // returning false lets the paint go on to the widget.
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

} // namespace

ClickToPaintedFixture::ClickToPaintedFixture(const std::string& message, const std::string& settingsFile) {
    char pattern[] = "/tmp/plovix-viewer-bench.XXXXXX";
    folder = ::mkdtemp(pattern);
    std::ofstream(folder / "email1.msg", std::ios::binary) << message;
    std::ofstream(folder / "msgno.txt", std::ios::binary) << "1\r\n";
    if (!settingsFile.empty()) std::filesystem::copy_file(settingsFile, folder / "Plovix.cfg");

    StartupState state;
    state.folder = folder.string();
    state.args = {"message.eml"};
    state.messageCount = 1;
    state.displayInstance = true;
    form = std::make_unique<TForm1>(std::move(state));
    form->show();
    // Calls the tick's handler directly instead of waiting for the timer, then stops the timer so
    // that no later tick adds its work to a timed span. The row must be listed by the time this
    // returns, as it is selected just below.
    form->Timer1Timer(form->Timer1);
    form->Timer1->stop();
    form->ListView1->setCurrentItem(form->ListView1->topLevelItem(0));

    // The same text as the pane shows, in the pane's size, font and scroll bars.
    form->ListView1Click(form->ListView1);
    // Read after the click has filled the pane, and kept so that each timed turn sets the same
    // string.
    text = form->Memo1->toPlainText();
    plain = std::make_unique<QPlainTextEdit>();
    plain->setLineWrapMode(QPlainTextEdit::NoWrap);
    plain->setVerticalScrollBarPolicy(form->Memo1->verticalScrollBarPolicy());
    plain->setHorizontalScrollBarPolicy(form->Memo1->horizontalScrollBarPolicy());
    plain->setFont(form->Memo1->font());
    plain->resize(form->Memo1->size());
    plain->show();
    plain->setPlainText(text);
    // Handles what the set-up has left pending, so that it doesn't fall into the first timed span.
    QApplication::processEvents();
}

ClickToPaintedFixture::~ClickToPaintedFixture() {
    // The window goes before the folder it was given; the plain edit uses no files and goes later
    // with the members.
    form.reset();
    std::filesystem::remove_all(folder);
}

void TimeClickToPainted(benchmark::State& state, ClickToPaintedFixture& fixture) {
    PaintCounter memoPaints(*fixture.form->Memo1->viewport());
    PaintCounter plainPaints(*fixture.plain->viewport());
    Clock::duration viewer{};
    Clock::duration plain{};
    bool viewerFirst = true;
    for (auto _ : state) {
        // Alternate the order, so that neither always runs with the other's caches warm.
        for (int turn = 0; turn < 2; ++turn) {
            // With viewerFirst true, turn 0 is the viewer and turn 1 the plain edit; with it
            // false, the two swap. Either way each runs once per iteration.
            if ((turn == 0) == viewerFirst) {
                // Taken before the click, so that a paint made during the call itself also ends
                // the wait.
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
    // Both sums cover the same number of iterations: 3 ms and 2 ms over 10 iterations give 300 and
    // 200 microseconds and a ratio of 1.5, where above 1 means the viewer is slower.
    const double iterations = static_cast<double>(state.iterations());
    const double viewerUs = std::chrono::duration<double, std::micro>(viewer).count() / iterations;
    const double plainUs = std::chrono::duration<double, std::micro>(plain).count() / iterations;
    state.counters["click_to_painted_us"] = viewerUs;
    state.counters["setPlainText_paint_us"] = plainUs;
    state.counters["ratio"] = viewerUs / plainUs;
}
