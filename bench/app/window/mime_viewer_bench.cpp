// A click on a row until the message pane has painted the body, for a multipart message read as
// MIME whose shown text is about 30000 characters (a quoted-printable UTF-8 plain part of 600
// lines, its HTML alternative and an attachment), against setPlainText of the same text plus the
// paint that follows in a plain QPlainTextEdit of the same size, font and scroll bars. Both are
// timed alternately in one loop, through the event loop, and reported side by side with their
// ratio.
#include "bench/app/window/click_to_painted.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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

void ClickToPaintedMime(benchmark::State& state) {
    // The starter settings, which turn MIME reading on.
    ClickToPaintedFixture fixture(spoolMessage(), PVX_STARTER_SETTINGS);
    TimeClickToPainted(state, fixture);
    state.counters["characters"] = static_cast<double>(fixture.text.size());
}
BENCHMARK(ClickToPaintedMime)->Unit(benchmark::kMicrosecond);

} // namespace
