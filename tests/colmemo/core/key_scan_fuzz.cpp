// Rule lines, a text and scan arguments of arbitrary bytes: the rule model and the scanner must
// neither crash nor read outside the text, and every record they write must lie in the scanned
// text. The text sits in a buffer of exactly its length, so a read at the limit is caught.
#include "colmemo/core/draw_rules.h"
#include "colmemo/core/key_descr_list.h"
#include "colmemo/core/key_scan_host.h"
#include "colmemo/core/key_scanner.h"
#include "colmemo/core/text_to_color.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Up to 45 lines, so a list can hold more than the 40 entries of a span table, and empty lines can
// come up anywhere in it.
std::vector<std::string> consumeLines(FuzzedDataProvider& in) {
    std::vector<std::string> lines(in.ConsumeIntegralInRange<size_t>(0, 45));
    for (std::string& line : lines)
        line = in.ConsumeRandomLengthString(40);
    return lines;
}

// Aborts in every build, unlike assert, and the fuzzer reports the abort as a crash.
void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    TKeyScanHost memo;
    // -1 and 0 leave the memo without a draw buffer.
    memo.SetColorLimMax(in.ConsumeIntegralInRange<std::int32_t>(-1, 6));
    TDrawRules rules(&memo);
    TColorRule& rule = rules.Add();
    rule.KeyDrawingType = static_cast<TKeyDrawingType>(in.ConsumeIntegralInRange<int>(0, 3));
    rule.KeyCase = in.ConsumeBool();
    rule.PartWord = in.ConsumeBool();
    rule.ZOrder = in.ConsumeIntegral<std::uint8_t>();
    rule.DefKeyColor = in.ConsumeIntegral<std::int32_t>();
    rule.Keywords() = consumeLines(in);
    rule.KeyBegEndLst() = consumeLines(in);
    rule.KeyLineEndLst() = consumeLines(in);
    for (const std::string& line : rule.Keywords())
        (void)TextToColor(line);
    // Two ways to the tables: the setters, given the lists the rule already holds, or UpdateRules,
    // whose first call rebuilds because RebuildPending starts true.
    if (in.ConsumeBool()) {
        rule.SetKeywords(rule.Keywords());
        rule.SetKeyLineEndLst(rule.KeyLineEndLst());
        rule.SetKeyBegEndLst(rule.KeyBegEndLst());
    } else {
        rules.UpdateRules();
    }

    std::vector<TKeyDescr> reported(in.ConsumeIntegralInRange<size_t>(0, 6));
    for (TKeyDescr& r : reported)
        r = TKeyDescr{in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>(),
                      in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::uint8_t>(), 0};
    // Any 32-bit count, negative or far above the buffer size; the scanner has to bound it.
    const std::int32_t reportedCount = in.ConsumeIntegral<std::int32_t>();
    memo.OnDraw = [&](TColorRule&, const char*, std::span<TKeyDescr> A, std::int32_t& ItemsCount) {
        for (size_t i = 0; i < A.size() && i < reported.size(); ++i)
            A[i] = reported[i];
        ItemsCount = reportedCount;
    };

    TKeyDescrList list;
    const std::int32_t filled = in.ConsumeIntegralInRange<std::int32_t>(0, 4);
    for (std::int32_t i = 0; i < filled; ++i)
        list.Take(i);
    // Reaches below 0 and past the count, where the scan appends at the end.
    const std::int32_t nextIndex = in.ConsumeIntegralInRange<std::int32_t>(-2, filled + 2);
    const std::uint16_t fromChoice = in.ConsumeIntegral<std::uint16_t>();

    const std::string content = in.ConsumeRemainingBytesAsString();
    auto text = std::make_unique<char[]>(content.size());
    std::memcpy(text.get(), content.data(), content.size());
    const auto limit = static_cast<std::int32_t>(content.size());
    // The + 1 lets FromPos sit at the limit, which is an empty scan, and keeps the modulo defined
    // for an empty text: with limit 0 the result is 0.
    const std::int32_t from = fromChoice % (limit + 1);

    for (int pass = 0; pass < 2; ++pass) {
        // An index outside the list stands for its end; the first pass may have lengthened it.
        const std::int32_t first = nextIndex < 0 || nextIndex > list.Count() ? list.Count() : nextIndex;
        const std::int32_t result = ScanKeys(rule, nextIndex, text.get(), text.get() + from, limit, list);
        // The list may be longer than the result: an unclosed begin key takes a record that is
        // marked vacant and not counted.
        check(result >= first && result <= list.Count());
        for (std::int32_t i = first; i < result; ++i) {
            const TKeyDescr& r = list[i];
            check(r.KeyStart >= from && r.KeyStart < limit);
            // An end of from - 1 is allowed: a key that starts with the line break gives an empty
            // run ending just before its start, such as 1..0.
            check(r.KeyEnd >= from - 1 && r.KeyEnd < limit);
            check(memo.CoveredLow <= r.KeyStart && memo.CoveredHigh >= r.KeyEnd);
        }
        // The second pass runs after one more paint step and over the records the first one left.
        rules.UpdateRules();
    }
    return 0;
}
