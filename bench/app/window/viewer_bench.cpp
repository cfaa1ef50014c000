// A click on a row until the message pane has painted the message, for a 30000-byte message of
// 600 lines, against setPlainText of the same text plus the paint that follows in a plain
// QPlainTextEdit of the same size, font and scroll bars. Both are timed alternately in one loop,
// through the event loop, and reported side by side with their ratio.
#include "bench/app/window/click_to_painted.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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

void ClickToPainted(benchmark::State& state) {
    ClickToPaintedFixture fixture(spoolMessage());
    TimeClickToPainted(state, fixture);
    state.counters["lines"] = fixture.form->Memo1->Lines().Count();
}
BENCHMARK(ClickToPainted)->Unit(benchmark::kMicrosecond);

} // namespace
