/*
 * Checks ScanKeys for four kinds of rule: line-end spans, begin/end spans, keywords and runs
 * reported by an OnDraw handler. A test sets up the fixture's rule, scans a text and compares the
 * returned index and the records with expected runs, whose ends are inclusive. The list is kept
 * between the scans of a test and refilled from NextIndex, so older records may remain beyond the
 * result. Setting lines through the fixture rebuilds the rule's tables, whereas KeyCase, PartWord
 * and ZOrder are plain fields that can change between a rebuild and a scan.
 */
#include "tests/colmemo/core/key_scan_fixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Runs = std::vector<TKeyDescr>;

// One text and the runs expected from it; from is the offset of FromPos, but run positions still
// count from the start of the text.
struct ScanCase {
    const char* catches;
    Lines lines;
    std::string text;
    size_t from;
    Runs runs;
    // The rule's KeyCase: the text is then compared as it is, lower-case letters included.
    bool keyCase = false;
};

class SpanScanTest : public KeyScanTest {
  protected:
    void expectRuns(const ScanCase& c, std::int32_t got) {
        // Meant for scans written from index 0. With a wrong count only the count fails and the
        // records are not compared.
        EXPECT_EQ(got, static_cast<std::int32_t>(c.runs.size())) << c.catches;
        if (got == static_cast<std::int32_t>(c.runs.size())) {
            EXPECT_EQ(RecordsOf(list, 0, got), c.runs) << c.catches;
        }
    }
};

constexpr TColor Q = 0x0000FF; // DefKeyColor, the quotes color
constexpr TColor Gray = 0x808080;

TEST_F(SpanScanTest, QuoteRuleWorkedExample) {
    useLineEnd({">"});
    // The first > is at 8, after Hi Bob and its two-character line break, and its line ends at 20;
    // the second is at 29 and its line ends at 31. A run starts at the key, not at the start of
    // the line.
    EXPECT_EQ(scan("Hi Bob\r\n> quoted line\r\nsee a > b\r\nend"), 2);
    EXPECT_EQ(RecordsOf(list, 0, 2), (Runs{spanRun(8, 20, Q), spanRun(29, 31, Q)}));
    EXPECT_EQ(memo.CoveredLow, 8);
    EXPECT_EQ(memo.CoveredHigh, 31);
}

TEST_F(SpanScanTest, LineEndRunsEndWithTheirLine) {
    // A run ends at the last character before CR LF, or at the last of the text. In the final case
    // the key is itself the line break at 1, so the end falls at 0 and the run is empty. The text
    // with a zero byte is built with its length, 8, because a plain literal would stop at the
    // zero.
    const ScanCase cases[] = {
        {"no line break: to the end of the text", {">"}, "ab > cd", 0, {spanRun(3, 6, Q)}},
        {"a > as the last character", {">"}, "ab>", 0, {spanRun(2, 2, Q)}},
        {"a line that is only >", {">"}, ">\r\nx", 0, {spanRun(0, 0, Q)}},
        {"two > on a line give one run, from the first",
         {">"},
         "a > b > c\r\n>",
         0,
         {spanRun(2, 8, Q), spanRun(11, 11, Q)}},
        {"a LF alone is no line end", {">"}, "> a\nb\r\nc", 0, {spanRun(0, 4, Q)}},
        {"a CR alone is no line end", {">"}, "> a\rb", 0, {spanRun(0, 4, Q)}},
        {"a CR as the last character stays in the run", {">"}, "> a\r", 0, {spanRun(0, 3, Q)}},
        {"a line break at the end of the text", {">"}, "> a\r\n", 0, {spanRun(0, 2, Q)}},
        {"empty lines between runs", {">"}, ">a\r\n\r\n\r\n>b", 0, {spanRun(0, 1, Q), spanRun(8, 9, Q)}},
        {"scanning starts at FromPos", {">"}, "> a\r\n> b", 5, {spanRun(5, 7, Q)}},
        {"empty text", {">"}, "", 0, {}},
        {"nothing to find", {">"}, "plain\r\ntext", 0, {}},
        {"a zero byte in the text is an ordinary character",
         {">"},
         std::string("> a\0b\r\nc", 8),
         0,
         {spanRun(0, 4, Q)}},
        {"same start: the entry first in the table wins", {">", ">>;gray"}, ">> x", 0, {spanRun(0, 3, Q)}},
        {"... in either order", {">>;gray", ">"}, ">> x", 0, {spanRun(0, 3, Gray)}},
        {"the leftmost key wins whatever its entry",
         {"#;gray", ">"},
         "a > b # c\r\n# d",
         0,
         {spanRun(2, 8, Q), spanRun(11, 13, Gray)}},
        {"an empty entry ends the table", {"#", "", ">"}, "> x", 0, {}},
        {"a key of several characters", {"--"}, "a - b -- c", 0, {spanRun(6, 9, Q)}},
        {"a key holding a line break", {"\r\n"}, "a\r\nb", 0, {spanRun(1, 0, Q)}},
    };
    for (const ScanCase& c : cases) {
        useLineEnd(c.lines);
        expectRuns(c, scan(c.text, c.from));
    }
}

// After Assign the span table holds begin/end entries until the next rebuild; their end keys
// lengthen line-end runs, but never past the scanned text.
TEST_F(SpanScanTest, EndKeyLengthensLineEndRunsUpToTheLimit) {
    TColorRule& source = rules.Add();
    source.KeyDrawingType = dtBeginLineEnd;
    source.KeyBegEndLst() = {"<;ab"};
    rule.Assign(source);
    ASSERT_EQ(rule.SpanTable()[0].End(), "ab");

    // The line's last character is at 4 and the end key has two characters, so the run reaches 4 +
    // 2 = 6, the LF. In the second text 6 lies past the five characters and is cut to 4.
    EXPECT_EQ(scan("x < y\r\nz"), 1);
    EXPECT_EQ(list[0], spanRun(2, 6, Q)) << "the run takes the line break";
    EXPECT_EQ(scan("x < y"), 1);
    EXPECT_EQ(list[0], spanRun(2, 4, Q)) << "cut at the last character of the text";
}

TEST_F(SpanScanTest, BeginEndWorkedExample) {
    useBeginEnd({"{;};navy", "(*;*)"});
    // The { at 2 closes at 6 and the (* at 8 closes at 14. The { at 16 finds no end key, so it is
    // neither counted in the result nor added to the covered range.
    EXPECT_EQ(scan("a { b } (* c *) {d"), 2);
    EXPECT_EQ(RecordsOf(list, 0, 2), (Runs{spanRun(2, 6, 0x800000), spanRun(8, 14, Q)}));
    EXPECT_EQ(list.Count(), 3) << "the unclosed { took a record";
    EXPECT_EQ(list[2].KeyStart, VacantKeyStart);
    EXPECT_EQ(memo.CoveredLow, 2);
    EXPECT_EQ(memo.CoveredHigh, 14);
}

TEST_F(SpanScanTest, BeginEndRunsGoFromBeginToEndKey) {
    // The search resumes one character after a key's start, both for the end key and for the next
    // begin key. In (*) the end key is found at 1, inside the begin key; in abababa the run 0..2
    // has its end key at 1, so the next begin key is found at 2.
    const ScanCase cases[] = {
        {"same key for begin and end; the lone one ends the scan",
         {"';'"},
         "a 'b' c 'd",
         0,
         {spanRun(2, 4, Q)}},
        {"begin and end keys may overlap", {"(*;*)"}, "(*)", 0, {spanRun(0, 2, Q)}},
        {"the next begin key is searched from the end key's second character, so runs may share one",
         {"ab;ba"},
         "abababa",
         0,
         {spanRun(0, 2, Q), spanRun(2, 4, Q), spanRun(4, 6, Q)}},
        {"an empty end key never closes", {"{;"}, "a { b }", 0, {}},
        {"a span may cross line breaks", {"{;}"}, "{a\r\nb}", 0, {spanRun(0, 5, Q)}},
        {"a span begun above FromPos is not seen", {"{;}"}, "{ a\r\n} b {c}", 5, {spanRun(9, 11, Q)}},
        {"with equal keys a closing key is taken for an opening one",
         {"';'"},
         "'a\r\nb' c 'd'",
         4,
         {spanRun(5, 9, Q)}},
        {"same start: the entry first in the table wins",
         {"<;>;red", "<<;>>;blue"},
         "<<x>>",
         0,
         {spanRun(0, 3, 0x0000FF)}},
        {"an entry behind an empty one is never searched",
         {"a;b", "nokey", "c;d"},
         "c d a b",
         0,
         {spanRun(4, 6, Q)}},
        {"an end key cut by the limit does not close", {"<;>>"}, "< >", 0, {}},
        {"empty text", {"{;}"}, "", 0, {}},
    };
    for (const ScanCase& c : cases) {
        useBeginEnd(c.lines);
        expectRuns(c, scan(c.text, c.from));
    }
}

TEST_F(SpanScanTest, UnclosedSpanLeavesItsRecordVacantForTheNextWriter) {
    useBeginEnd({"{;}"});
    for (int i = 0; i < 5; ++i)
        list.Take(i) = TKeyDescr{100 + i, 100 + i, 7, 1, 0};
    // The closed span goes to record 3 and the unclosed { at 4 takes record 4. The result 4 is the
    // index of that vacant record, so a following scan that starts there overwrites it.
    EXPECT_EQ(scan("{a} {b", 0, 3), 4);
    EXPECT_EQ(list[3], spanRun(0, 2, Q));
    EXPECT_EQ(list[4].KeyStart, VacantKeyStart);
    EXPECT_EQ(RecordsOf(list, 0, 3), (Runs{{100, 100, 7, 1, 0}, {101, 101, 7, 1, 0}, {102, 102, 7, 1, 0}}))
        << "records before NextIndex are kept";
    EXPECT_EQ(list.Count(), 5);
}

TEST_F(SpanScanTest, ARuleWithNoSpanTableWritesNothing) {
    rule.KeyDrawingType = dtBeginEnd;
    EXPECT_EQ(scan("{ a }"), 0);
    rule.KeyDrawingType = dtBeginLineEnd;
    EXPECT_EQ(scan("> a"), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SpanScanTest, RulesZOrderGoesIntoItsRecords) {
    useLineEnd({">"});
    // Set after the tables were built: the scan takes ZOrder from the rule itself, so no rebuild
    // is needed.
    rule.ZOrder = 5;
    EXPECT_EQ(scan("> a"), 1);
    EXPECT_EQ(list[0].ZOrder, 5);
}

// Keyword runs come grouped by keyword in list order, and by position only within one keyword, so
// expected runs need not ascend.
class KeywordScanTest : public KeyScanTest {
  protected:
    void expectRuns(const ScanCase& c, std::int32_t got) {
        EXPECT_EQ(got, static_cast<std::int32_t>(c.runs.size())) << c.catches;
        if (got == static_cast<std::int32_t>(c.runs.size())) {
            EXPECT_EQ(RecordsOf(list, 0, got), c.runs) << c.catches;
        }
    }
};

constexpr TColor Blue = 0xFF0000;

TEST_F(KeywordScanTest, WorkedExample) {
    useKeywords({"begin;blue", "end"});
    EXPECT_EQ(scan("Begin x; END; ending"), 2);
    EXPECT_EQ(RecordsOf(list, 0, 2), (Runs{keywordRun(0, 4, Blue), keywordRun(9, 11, Q)}));

    // Takes effect without a rebuild and adds the end inside ending, at 14..16.
    rule.PartWord = true;
    EXPECT_EQ(scan("Begin x; END; ending"), 3);
    EXPECT_EQ(RecordsOf(list, 0, 3),
              (Runs{keywordRun(0, 4, Blue), keywordRun(9, 11, Q), keywordRun(14, 16, Q)}));
}

TEST_F(KeywordScanTest, WholeWordsAreBoundedByNonLetters) {
    // A letter next to a match blocks it, and @, the character just before A, counts as one; _, [,
    // ` and digits do not. With KeyCase, lower-case letters block too: in aB cB B only the B at 6
    // counts. The byte 0xE9 has a literal of its own, since its hex escape would otherwise take in
    // the E of END.
    const ScanCase cases[] = {
        {"after _", {"END"}, "X_END", 0, {keywordRun(2, 4, Q)}},
        {"before a digit", {"END"}, "END2", 0, {keywordRun(0, 2, Q)}},
        {"between brackets", {"END"}, "(END)", 0, {keywordRun(1, 3, Q)}},
        {"the whole text", {"END"}, "END", 0, {keywordRun(0, 2, Q)}},
        {"at the end of the scanned text", {"END"}, "x END", 0, {keywordRun(2, 4, Q)}},
        {"not after @", {"END"}, "@END", 0, {}},
        {"not before a letter", {"END"}, "ENDS", 0, {}},
        {"not after a letter", {"END"}, "BEND", 0, {}},
        {"not after a lower-case a when case counts", {"B"}, "aB cB B", 0, {keywordRun(6, 6, Q)}, true},
        {"[ and ` are not letters", {"END"}, "[END`", 0, {keywordRun(1, 3, Q)}},
        {"bytes from 0x7B up are not letters",
         {"END"},
         "\xE9"
         "END{",
         0,
         {keywordRun(1, 3, Q)}},
        {"line breaks around a keyword", {"END"}, "a\r\nEND\r\nb", 0, {keywordRun(3, 5, Q)}},
        {"the character before FromPos does not count", {"END"}, "xEND", 1, {keywordRun(1, 3, Q)}},
        {"lower-case text is compared in upper case",
         {"begin"},
         "begin Begin BEGIN",
         0,
         {keywordRun(0, 4, Q), keywordRun(6, 10, Q), keywordRun(12, 16, Q)}},
        {"records come keyword by keyword",
         {"b", "a"},
         "a b a b",
         0,
         {keywordRun(2, 2, Q), keywordRun(6, 6, Q), keywordRun(0, 0, Q), keywordRun(4, 4, Q)}},
        {"a keyword cut by the limit is not found", {"ENDX"}, "x END", 0, {}},
        {"no keywords", {}, "a b c", 0, {}},
        {"blank keyword lines only", {" ", ";red"}, "a b c", 0, {}},
        {"a refused keyword finds nothing", {"a*b"}, "a*b", 0, {}},
    };
    for (const ScanCase& c : cases) {
        // Has to come before useKeywords, because the rebuild there stores the patterns in upper
        // case when KeyCase is off.
        rule.KeyCase = c.keyCase;
        useKeywords(c.lines);
        expectRuns(c, scan(c.text, c.from));
    }
}

TEST_F(KeywordScanTest, PartWordCountsEveryOccurrenceWithoutOverlap) {
    rule.PartWord = true;
    // After a match the search goes on behind it: in ENDEND it resumes at 3 and finds the second
    // END, in AAA it resumes at 2, where the one A left is too short.
    const ScanCase cases[] = {
        {"three in a row",
         {"END"},
         "END END END",
         0,
         {keywordRun(0, 2, Q), keywordRun(4, 6, Q), keywordRun(8, 10, Q)}},
        {"adjacent", {"END"}, "ENDEND", 0, {keywordRun(0, 2, Q), keywordRun(3, 5, Q)}},
        {"overlapping occurrences count once", {"AA"}, "AAA", 0, {keywordRun(0, 1, Q)}},
        {"inside words", {"END"}, "BENDS", 0, {keywordRun(1, 3, Q)}},
    };
    for (const ScanCase& c : cases) {
        useKeywords(c.lines);
        expectRuns(c, scan(c.text, c.from));
    }
}

TEST_F(KeywordScanTest, KeyCaseMatchesOnlyTheSameCaseAfterARebuild) {
    useKeywords({"begin"});
    rule.KeyCase = true;
    EXPECT_EQ(scan("begin Begin BEGIN"), 1) << "the pattern still holds BEGIN; the text is not upper-cased";
    EXPECT_EQ(list[0], keywordRun(12, 16, Q));
    // Now the pattern is stored as begin, so the match moves from 12..16 to 0..4.
    rule.RebuildTables();
    EXPECT_EQ(scan("begin Begin BEGIN"), 1);
    EXPECT_EQ(list[0], keywordRun(0, 4, Q));
}

TEST_F(KeywordScanTest, UpperTextIsReusedUntilALongerTextComes) {
    useKeywords({"x"});
    scan(std::string(10, 'a'));
    EXPECT_EQ(rule.UpperTextCapacity(), 10);
    // A request within the capacity returns the buffer in use, so this pointer can be compared
    // after the next scan.
    char* buffer = rule.UpperTextFor(5);
    scan(std::string(5, 'a'));
    EXPECT_EQ(rule.UpperTextCapacity(), 10);
    EXPECT_EQ(rule.UpperTextFor(9), buffer) << "a shorter text reuses the buffer";
    scan(std::string(20, 'a'));
    EXPECT_EQ(rule.UpperTextCapacity(), 20);

    rule.KeyCase = true;
    scan(std::string(30, 'a'));
    EXPECT_EQ(rule.UpperTextCapacity(), 20) << "a case-sensitive scan needs no copy";
}

class EventDrawScanTest : public KeyScanTest {
  protected:
    // ZOrder is not 0, so a record that takes the rule's value can be told from one left at 0.
    void SetUp() override {
        rule.KeyDrawingType = dtEventDraw;
        rule.ZOrder = 3;
        memo.SetColorLimMax(4);
    }
};

TEST_F(EventDrawScanTest, HandlersRecordsAreShiftedByFromPos) {
    TColorRule* sender = nullptr;
    const char* handedFrom = nullptr;
    memo.OnDraw = [&](TColorRule& Sender, const char* FromPos, std::span<TKeyDescr> A,
                      std::int32_t& ItemsCount) {
        sender = &Sender;
        handedFrom = FromPos;
        EXPECT_EQ(A.size(), 4u);
        EXPECT_EQ(ItemsCount, 0);
        // Positions are relative to FromPos: with the scan starting at 4, 0..1 becomes 4..5 and
        // 2..3 becomes 6..7.
        A[0] = TKeyDescr{0, 1, 0x111111, 0, 1};
        A[1] = TKeyDescr{2, 3, 0x222222, 7, 0};
        ItemsCount = 2;
    };
    EXPECT_EQ(scan("ab\r\ncdef", 4), 2);
    EXPECT_EQ(sender, &rule);
    EXPECT_EQ(handedFrom, text.get() + 4);
    EXPECT_EQ(RecordsOf(list, 0, 2), (Runs{{4, 5, 0x111111, 3, 0}, {6, 7, 0x222222, 7, 0}}))
        << "ZOrder 0 takes the rule's; IsKeyword is not taken";
    EXPECT_EQ(memo.CoveredLow, 4);
    EXPECT_EQ(memo.CoveredHigh, 7);
}

TEST_F(EventDrawScanTest, DrawBufferIsZeroOnEntry) {
    // Stands for leftovers of an earlier call, which the scan has to clear before the handler sees
    // the buffer.
    memo.DrawBuffer()[2] = TKeyDescr{9, 9, 9, 9, 9};
    bool allZero = false;
    memo.OnDraw = [&](TColorRule&, const char*, std::span<TKeyDescr> A, std::int32_t&) {
        allZero = std::all_of(A.begin(), A.end(), [](const TKeyDescr& r) { return r == TKeyDescr{}; });
    };
    scan("abc");
    EXPECT_TRUE(allZero);
}

TEST_F(EventDrawScanTest, ReportedCountsAreBoundedByTheBuffer) {
    struct Case {
        const char* catches;
        std::int32_t reported;
        std::int32_t kept;
    };
    // The handler writes no records, but each zeroed one describes the valid one-character run
    // 0..0, so the result shows the bounded count: 9 becomes 4.
    const Case cases[] = {
        {"more than ColorLimMax: only ColorLimMax", 9, 4},
        {"zero", 0, 0},
        {"negative", -3, 0},
    };
    for (const Case& c : cases) {
        memo.OnDraw = [&](TColorRule&, const char*, std::span<TKeyDescr>, std::int32_t& ItemsCount) {
            ItemsCount = c.reported;
        };
        EXPECT_EQ(scan("abcdef"), c.kept) << c.catches;
    }
}

TEST_F(EventDrawScanTest, RecordsReachingOutsideTheScannedTextAreDropped) {
    // Six characters are scanned from offset 2, so the handler may use 0 to 5; A[1] would end at 2
    // + 6 = 8, the limit. Adding 2 to the positions in A[3] leaves the 32-bit range and must not
    // wrap into an accepted one. The good record follows two dropped ones and still lands first in
    // the list.
    memo.OnDraw = [&](TColorRule&, const char*, std::span<TKeyDescr> A, std::int32_t& ItemsCount) {
        A[0] = TKeyDescr{-1, 1, 1, 0, 0}; // starts before FromPos
        A[1] = TKeyDescr{2, 6, 2, 0, 0};  // ends at the limit
        A[2] = TKeyDescr{1, 5, 3, 0, 0};  // inside
        A[3] = TKeyDescr{2147483646, 2147483647, 4, 0, 0};
        ItemsCount = 4;
    };
    EXPECT_EQ(scan("xxabcdef", 2), 1);
    EXPECT_EQ(list[0], (TKeyDescr{3, 7, 3, 3, 0}));
}

TEST_F(EventDrawScanTest, NothingWithoutBufferHandlerOrMemo) {
    EXPECT_EQ(scan("abc", 0, 0), 0) << "no handler";

    int calls = 0;
    memo.OnDraw = [&](TColorRule&, const char*, std::span<TKeyDescr>, std::int32_t& ItemsCount) {
        ++calls;
        ItemsCount = 1;
    };
    // The handler stays set, so only the missing buffer can be what stops the call.
    memo.SetColorLimMax(0);
    EXPECT_EQ(scan("abc"), 0) << "no buffer";
    EXPECT_EQ(calls, 0);

    TDrawRules memoless(nullptr);
    TColorRule& orphan = memoless.Add();
    orphan.KeyDrawingType = dtEventDraw;
    EXPECT_EQ(ScanKeys(orphan, 0, "abc", "abc", 3, list), 0) << "no memo";
}

TEST_F(EventDrawScanTest, HandlerThatResizesTheBufferGetsNothingTaken) {
    memo.OnDraw = [&](TColorRule&, const char*, std::span<TKeyDescr> A, std::int32_t& ItemsCount) {
        A[0] = TKeyDescr{0, 1, 1, 0, 0};
        ItemsCount = 1;
        // Replaces the buffer that A points into, so A must not be used after this line, and the
        // record already written is not taken.
        memo.SetColorLimMax(8);
    };
    EXPECT_EQ(scan("abc"), 0);
}

TEST_F(EventDrawScanTest, HandlerMayReplaceItselfWhileRunning) {
    int calls = 0;
    memo.OnDraw = [&, keepAlive = std::make_shared<int>(1)](TColorRule&, const char*, std::span<TKeyDescr> A,
                                                            std::int32_t& ItemsCount) {
        // Drops the stored callable while it runs. The captured keepAlive is read afterwards,
        // which works only if the scan keeps the callable alive until the call returns.
        memo.OnDraw = nullptr;
        calls += *keepAlive;
        A[0] = TKeyDescr{0, 0, 1, 0, 0};
        ItemsCount = 1;
    };
    EXPECT_EQ(scan("abc"), 1);
    EXPECT_EQ(calls, 1);
}

// For every kind the result is NextIndex plus the records kept, and records go from NextIndex on.
TEST_F(KeyScanTest, ResultCountsFromNextIndex) {
    for (int i = 0; i < 3; ++i)
        list.Take(i);
    memo.SetColorLimMax(2);
    memo.OnDraw = [](TColorRule&, const char*, std::span<TKeyDescr> A, std::int32_t& ItemsCount) {
        A[0] = TKeyDescr{0, 0, 1, 0, 0};
        ItemsCount = 1;
    };
    struct Case {
        const char* catches;
        TKeyDrawingType kind;
        Lines lines;
        std::int32_t nextIndex;
        std::int32_t expected;
    };
    // The cases share one list and depend on their order: the begin/end case writes a run to
    // record 2 and leaves record 3 vacant for the unclosed a at 5, so the next case's index 3 lies
    // within the list. An expected value of -1 means two past the count before the scan, one for
    // each a.
    const Case cases[] = {
        {"keywords", dtKeyShow, {"a"}, 1, 3},
        {"begin/end", dtBeginEnd, {"a;b"}, 2, 3},
        {"line end", dtBeginLineEnd, {"a"}, 3, 5},
        {"event", dtEventDraw, {}, 0, 1},
        {"nothing found", dtKeyShow, {"zzz"}, 2, 2},
        {"an index past the count goes to the end", dtBeginLineEnd, {"a"}, 40, -1},
        {"a negative index goes to the end", dtBeginLineEnd, {"a"}, -5, -1},
    };
    for (const Case& c : cases) {
        rule.KeyDrawingType = c.kind;
        // The same lines go into all three lists, so KeyDrawingType alone picks what is searched.
        // Written directly, they need the RebuildTables call below.
        rule.Keywords() = rule.KeyBegEndLst() = rule.KeyLineEndLst() = c.lines;
        rule.RebuildTables();
        std::int32_t count = list.Count();
        std::int32_t expected = c.expected >= 0 ? c.expected : count + 2;
        EXPECT_EQ(scan("a b\r\na", 0, c.nextIndex), expected) << c.catches;
        if (c.expected < 0) {
            EXPECT_EQ(list.Count(), count + 2) << c.catches;
        }
    }
}

TEST_F(KeyScanTest, BadArgumentsWriteNothing) {
    useLineEnd({">"});
    const char* t = "> a";
    EXPECT_EQ(ScanKeys(rule, 0, t, t + 1, -1, list), 0) << "negative limit";
    EXPECT_EQ(ScanKeys(rule, 0, t + 1, t, 2, list), 0) << "FromPos before TextStart";
    EXPECT_EQ(ScanKeys(rule, 0, t, t + 3, 2, list), 0) << "FromPos past the limit";
    EXPECT_EQ(ScanKeys(rule, 0, nullptr, nullptr, 0, list), 0) << "no text";
    EXPECT_EQ(ScanKeys(rule, 0, t, t + 3, 3, list), 0) << "FromPos at the limit: empty text";
    // A rejected call returns NextIndex, here 0, and takes no record, not even a vacant one.
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
