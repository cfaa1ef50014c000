/*
 * Checks the arguments of one scan, pairs the text with a record writer, and hands both to the
 * single scan function that fits the rule's kind. The writer carries the next free index through
 * that function, so its final value is the result.
 */
#include "colmemo/core/key_scanner.h"

#include "colmemo/core/key_scan_parts.h"

#include <cstddef>
#include <functional>

std::int32_t ScanKeys(TColorRule& Rule, std::int32_t NextIndex, const char* TextStart, const char* FromPos,
                      std::int32_t Limit, TKeyDescrList& List) {
    // An index past the list would leave records between unwritten; the next record goes at the end.
    if (NextIndex < 0 || NextIndex > List.Count()) NextIndex = List.Count();
    // std::less orders pointers even when they belong to different arrays, where a plain < has no
    // specified result.
    if (!TextStart || !FromPos || Limit < 0 || std::less<const char*>()(FromPos, TextStart)) return NextIndex;
    std::ptrdiff_t from = FromPos - TextStart;
    // A start equal to Limit passes and scans an empty text.
    if (from > Limit) return NextIndex;

    ScannedText scanned{TextStart, std::string_view(TextStart, static_cast<size_t>(Limit)),
                        static_cast<size_t>(from)};
    RunWriter writer(List, Rule.Memo(), NextIndex);
    switch (Rule.KeyDrawingType) {
    case dtKeyShow:
        ScanKeywords(Rule, scanned, writer);
        break;
    case dtEventDraw:
        ScanEventDraw(Rule, scanned, writer);
        break;
    case dtBeginEnd:
        ScanBeginEnd(Rule, scanned, writer);
        break;
    case dtBeginLineEnd:
        ScanBeginLineEnd(Rule, scanned, writer);
        break;
    }
    return writer.NextIndex();
}
