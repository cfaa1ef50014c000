// Full scans of a 30000-byte message: the quote rule of the message pane, and a keyword rule
// with 40 keywords over the same text.
#include "colmemo/core/draw_rules.h"
#include "colmemo/core/key_descr_list.h"
#include "colmemo/core/key_scan_host.h"
#include "colmemo/core/key_scanner.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr size_t messageSize = 30000;

// A reply of plain, quoted and doubly quoted lines, ended by a zero as the memo leaves it.
std::string replyMessage() {
    const char* lines[] = {
        "Thanks for the update on the release plan, see my notes inline.",
        "> The build for the next version is ready for testing on Monday.",
        ">> Can we move the review to the end of the week instead?",
        "I think we can, if the test report comes in before Thursday.",
        "> Begin with the installer, then check the settings dialog.",
        "",
        "Regards, and talk to you soon",
    };
    // The loop ends only once the text has reached 30000 bytes, so the resize can shorten it but
    // never pad it, and the last line may be cut in the middle.
    std::string text;
    for (size_t i = 0; text.size() < messageSize; ++i) {
        text += lines[i % std::size(lines)];
        text += "\r\n";
    }
    text.resize(messageSize);
    return text;
}

std::vector<std::string> fortyKeywords() {
    const char* words[] = {"the",      "and",    "for",     "release", "plan",   "build", "next",
                           "version",  "ready",  "testing", "monday",  "review", "end",   "week",
                           "instead",  "think",  "test",    "report",  "before", "begin", "check",
                           "settings", "dialog", "regards", "talk",    "soon",   "notes", "inline",
                           "update",   "move",   "can",     "comes",   "with",   "then",  "you",
                           "on",       "to",     "of",      "in",      "is"};
    // Gives each keyword its own six-digit color: i = 0 yields "the;#100000" and i = 39 yields
    // "is;#138883".
    std::vector<std::string> lines;
    for (size_t i = 0; i < std::size(words); ++i)
        lines.push_back(std::string(words[i]) + ";#" + std::to_string(100000 + i * 997));
    return lines;
}

void scanFullText(benchmark::State& state, TColorRule& rule) {
    const std::string text = replyMessage();
    // The list outlives the iterations, so records created by one scan are there for the next to
    // refill instead of being allocated again.
    TKeyDescrList list;
    // Reserves room for the pointers only; the records themselves are still allocated when first
    // needed.
    list.SetCapacity(100);
    std::int32_t records = 0;
    for (auto _ : state) {
        records = ScanKeys(rule, 0, text.c_str(), text.c_str(), static_cast<std::int32_t>(text.size()), list);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Text and rule stay the same throughout, so the count of the last scan stands for every
    // iteration.
    state.counters["records"] = records;
}

void QuoteRuleFullScan(benchmark::State& state) {
    // Declared before the rules, which keep a pointer to it, so that it is destroyed after them.
    TKeyScanHost memo;
    TDrawRules rules(&memo);
    TColorRule& quote = rules.Add();
    quote.KeyDrawingType = dtBeginLineEnd;
    // The setter fills the span table at once, so the scan needs no UpdateRules call first.
    quote.SetKeyLineEndLst({">"});
    scanFullText(state, quote);
}
BENCHMARK(QuoteRuleFullScan);

void FortyKeywordsFullScan(benchmark::State& state) {
    TKeyScanHost memo;
    TDrawRules rules(&memo);
    TColorRule& keywords = rules.Add();
    keywords.KeyDrawingType = dtKeyShow;
    // KeyCase and DefKeyColor are read during this call; changing either afterwards would not
    // reach the scan without a rebuild.
    keywords.SetKeywords(fortyKeywords());
    scanFullText(state, keywords);
}
BENCHMARK(FortyKeywordsFullScan);

} // namespace

BENCHMARK_MAIN();
