// The colored memo against the toolkit's plain text edit, side by side in one run: a full repaint
// of a 30000-byte reply full of quotes, and a typed character (the caret-line pass and the paint
// that follows). Each pair is timed alternately in the same loop and reported as a ratio; the typed
// character also by the thread's processor time, which a loaded machine does not disturb.
#include "colmemo/widget/color_memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of this thread, which the user-interface thread spends on the edit whatever
// else the machine runs: the ratio that holds on a loaded machine too.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static time_point now() {
        timespec time{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return time_point(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
    }
};

// A reply of exactly 30000 bytes: a greeting, then paragraphs of quoted lines (some quoted twice)
// with the answers between them, lines of about 70 characters.
std::string quotedMessage() {
    static const char* const words[] = {"the",     "notifier", "shows",  "every", "message", "that",
                                        "arrives", "and",      "quoted", "text",  "in",      "color",
                                        "so",      "a",        "reply",  "reads", "well",    "on",
                                        "Friday",  "we",       "meet",   "again"};
    std::string message = "Hi Anna,\r\n\r\n";
    unsigned word = 0;
    for (int paragraph = 0; message.size() < 30000; ++paragraph) {
        const char* prefix = paragraph % 3 == 2 ? "" : paragraph % 3 == 1 ? "> > " : "> ";
        const int lines = paragraph % 3 == 2 ? 2 : 5;
        for (int line = 0; line < lines; ++line) {
            std::string text = prefix;
            while (text.size() < 70) {
                text += words[word++ % (sizeof words / sizeof *words)];
                text += ' ';
            }
            message += text + "\r\n";
        }
        message += "\r\n";
    }
    message.resize(30000);
    return message;
}

QString asText(const std::string& bytes) {
    QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Times the caret-line passes that typing starts.
class TimedMemo : public TColorMemo {
  public:
    using TColorMemo::TColorMemo;
    Clock::duration caretLinePasses{};
    int caretLinePassCount = 0;
    Clock::duration paintPasses{};
    int paintPassCount = 0;

    void PaintColors(bool OnlyCaretLine) override {
        const bool painting = Painting();
        const auto start = Clock::now();
        TColorMemo::PaintColors(OnlyCaretLine);
        if (painting) {
            paintPasses += Clock::now() - start;
            ++paintPassCount;
        }
        if (!OnlyCaretLine) return;
        caretLinePasses += Clock::now() - start;
        ++caretLinePassCount;
    }
};

// The two edits side by side in one window, the same size, font and text.
struct SideBySide {
    QWidget window;
    QPlainTextEdit* plain = new QPlainTextEdit(&window);
    TimedMemo* memo = new TimedMemo(&window);

    SideBySide() {
        window.resize(1200, 600);
        plain->setGeometry(0, 0, 600, 600);
        memo->setGeometry(600, 0, 600, 600);
        for (QPlainTextEdit* edit : {plain, static_cast<QPlainTextEdit*>(memo)}) {
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            edit->setFont(QFont("Liberation Sans", 10));
            edit->setFocusPolicy(Qt::NoFocus);
        }
        TColorRule& quotes = memo->ColorRules().Add();
        quotes.KeyDrawingType = dtBeginLineEnd;
        quotes.SetKeyLineEndLst({">"});
        memo->SetFontCharset(0);
        const std::string message = quotedMessage();
        plain->setPlainText(asText(message));
        memo->SetText(message);
        window.show();
        QApplication::processEvents();
    }
};

void report(benchmark::State& state, Clock::duration plain, Clock::duration memo, const char* plainName,
            const char* memoName) {
    const double iterations = static_cast<double>(state.iterations());
    const double plainUs = std::chrono::duration<double, std::micro>(plain).count() / iterations;
    const double memoUs = std::chrono::duration<double, std::micro>(memo).count() / iterations;
    state.counters[plainName] = plainUs;
    state.counters[memoName] = memoUs;
    state.counters["ratio"] = memoUs / plainUs;
}

void FullRepaint(benchmark::State& state) {
    SideBySide edits;
    Clock::duration plain{};
    Clock::duration memo{};
    bool plainFirst = true;
    for (auto _ : state) {
        // Alternate the order, so that neither always paints with the other's caches warm.
        for (int turn = 0; turn < 2; ++turn) {
            const bool doPlain = (turn == 0) == plainFirst;
            QWidget* viewport = doPlain ? edits.plain->viewport() : edits.memo->viewport();
            const auto start = Clock::now();
            viewport->repaint();
            (doPlain ? plain : memo) += Clock::now() - start;
        }
        plainFirst = !plainFirst;
    }
    report(state, plain, memo, "plain_us", "memo_us");
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

// Types one character at the end of a quoted line near the top and lets the paint that follows
// happen; the character goes again, untimed, so the text stays the same.
void TypedCharacter(benchmark::State& state) {
    SideBySide edits;
    for (QPlainTextEdit* edit : {edits.plain, static_cast<QPlainTextEdit*>(edits.memo)}) {
        QTextCursor cursor(edit->document()->findBlockByNumber(3));
        cursor.movePosition(QTextCursor::EndOfBlock);
        edit->setTextCursor(cursor);
    }
    QApplication::processEvents();
    edits.memo->caretLinePasses = {};
    edits.memo->caretLinePassCount = 0;
    Clock::duration plain{};
    Clock::duration memo{};
    ThreadCpuClock::duration plainCpu{};
    ThreadCpuClock::duration memoCpu{};
    Clock::duration typedPaintPasses{};
    int typedPaintPassCount = 0;
    for (auto _ : state) {
        for (QPlainTextEdit* edit : {edits.plain, static_cast<QPlainTextEdit*>(edits.memo)}) {
            const Clock::duration passesBefore = edits.memo->paintPasses;
            const int countBefore = edits.memo->paintPassCount;
            const auto start = Clock::now();
            const auto cpuStart = ThreadCpuClock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(edit, &release);
            QApplication::processEvents();
            (edit == edits.plain ? plainCpu : memoCpu) += ThreadCpuClock::now() - cpuStart;
            (edit == edits.plain ? plain : memo) += Clock::now() - start;
            typedPaintPasses += edits.memo->paintPasses - passesBefore;
            typedPaintPassCount += edits.memo->paintPassCount - countBefore;
            edit->textCursor().deletePreviousChar();
            QApplication::processEvents();
        }
    }
    report(state, plain, memo, "plain_us", "memo_us");
    const double iterations = static_cast<double>(state.iterations());
    const double plainCpuUs = std::chrono::duration<double, std::micro>(plainCpu).count() / iterations;
    const double memoCpuUs = std::chrono::duration<double, std::micro>(memoCpu).count() / iterations;
    state.counters["plain_cpu_us"] = plainCpuUs;
    state.counters["memo_cpu_us"] = memoCpuUs;
    state.counters["cpu_ratio"] = memoCpuUs / plainCpuUs;
    // The full pass of the paint that follows the typed character.
    state.counters["paint_pass_us"] = std::chrono::duration<double, std::micro>(typedPaintPasses).count() /
                                      std::max(1, typedPaintPassCount);
    state.counters["caret_line_pass_us"] =
        std::chrono::duration<double, std::micro>(edits.memo->caretLinePasses).count() /
        std::max(1, edits.memo->caretLinePassCount);
}
BENCHMARK(TypedCharacter)->Unit(benchmark::kMicrosecond);

} // namespace
