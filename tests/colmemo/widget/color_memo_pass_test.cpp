// The colored pass: the gate, the lines it looks at, the records and the runs they come to.
#include "tests/colmemo/widget/memo_fixture.h"

#include <QScrollBar>

namespace {

// Most tests here call PaintColors directly and then read runs(). A run begins with its first and
// last character, both included, followed by its color. In the fourth field these tests expect 254
// for selected text and 255 for a tab.
class ColoredPassTest : public MemoTest {};

// The quote covers characters 4 to 7 and character 6 is selected. The selected character gets a
// run of its own, so the red is cut into 4 to 5 and 7 to 7, while the covered range still spans
// the whole quote.
TEST_F(ColoredPassTest, AQuoteWithASelectedCharacterGivesTwoRedRunsAroundTheSelection) {
    AddQuoteRule(memo);
    memo.SetText("ab\r\n> cd\r\nef");
    memo.SetSelStart(6);
    memo.SetSelLength(1);
    memo.PaintColors(false);
    EXPECT_EQ(memo.CoveredLow, 4);
    EXPECT_EQ(memo.CoveredHigh, 7);
    EXPECT_EQ(memo.runs(), (std::vector<TKeyDescr>{
                               {4, 5, quoteRed, 0, 0},
                               {6, 6, 0, 254, 0},
                               {7, 7, quoteRed, 0, 0},
                           }));
}

// The key may stand anywhere in the line. In the first quote it is at 7 and the last letter at 14,
// with the break at 15 and 16 left out; in "a > b" the color starts at 19, so "a" and the blank
// stay plain.
TEST_F(ColoredPassTest, TheQuoteRuleColorsFromTheKeyToTheLineEndWithoutTheLineBreak) {
    AddQuoteRule(memo);
    memo.SetText("Hello\r\n> quoted\r\na > b");
    memo.PaintColors(false);
    EXPECT_EQ(memo.runs(), (std::vector<TKeyDescr>{{7, 14, quoteRed, 0, 0}, {19, 21, quoteRed, 0, 0}}));
}

TEST_F(ColoredPassTest, AMemoWithoutRulesOrActiveHotSpotsNeverRunsAPass) {
    // A pass would find the tabs, and would copy the text over the mark.
    memo.SetWantTabs(true);
    memo.HotSpot().Active = false;
    // A pass copies the memo's text into this buffer, so a mark that survives proves that none
    // ran. It is set before SetText so that the change itself is tested too.
    memo.TextBuffer[0] = '#';
    memo.SetText("a\tb \x1Ehot\x1F\r\n> quote");
    {
        memo.SetSelStart(3);
        memo.SetSelLength(2);
        memo.PaintColors(false);
        memo.PaintColors(true);
        memo.update();
        // update() only queues a paint; handling the events here makes it happen before the mark
        // is checked.
        QApplication::processEvents();
        memo.verticalScrollBar()->setValue(1);
    }
    EXPECT_EQ(memo.TextBuffer[0], '#');
    EXPECT_EQ(memo.runs().size(), 0u);
}

TEST_F(ColoredPassTest, DisabledHiddenOrUnableMemosRunNoPass) {
    AddQuoteRule(memo);
    memo.SetText("> quote");
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    } rows[] = {
        {"disabled", [&] { memo.setEnabled(false); }, [&] { memo.setEnabled(true); }},
        {"hidden", [&] { memo.hide(); }, [&] { memo.show(); }},
        {"no character positions", [&] { memo.CanPaintColors = false; }, [&] { memo.CanPaintColors = true; }},
    };
    // Each row shows both sides: the mark stays while the memo is blocked, and the first character
    // of the text replaces it once the block is undone. The undo also leaves the memo ready for
    // the next row.
    for (const auto& row : rows) {
        memo.TextBuffer[0] = '#';
        row.make();
        memo.PaintColors(false);
        EXPECT_EQ(memo.TextBuffer[0], '#') << row.what;
        row.undo();
        memo.PaintColors(false);
        EXPECT_EQ(memo.TextBuffer[0], '>') << row.what << ", undone";
    }
}

TEST_F(ColoredPassTest, TheTextBufferGrowsOnlyWhenTheTextNearlyFillsIt) {
    // Gives the passes a reason to run, as there is no color rule here.
    memo.HotSpot().Active = true;
    memo.SetText(std::string(2045, 'x'));
    memo.PaintColors(false);
    // 2045 characters still fit the 2048 already there, but 2046 do not count as fitting. The new
    // size is then the text length plus 1024, which is 3070.
    EXPECT_EQ(memo.TextCapacity, 2048);
    memo.SetText(std::string(2046, 'x'));
    memo.PaintColors(false);
    EXPECT_EQ(memo.TextCapacity, 2046 + 1024);
    memo.SetText("short");
    memo.PaintColors(false);
    EXPECT_EQ(memo.TextCapacity, 2046 + 1024) << "the buffer never shrinks";
}

// The caret at 5 is in the second line, characters 4 and 5. The runs of a pass replace those of
// the pass before, so after the caret-line pass the other two quotes are missing from the list
// until a full pass finds all three.
TEST_F(ColoredPassTest, ACaretLinePassLooksAtTheCaretsLineOnly) {
    AddQuoteRule(memo);
    memo.SetText(">a\r\n>b\r\n>c");
    memo.SetSelStart(5);
    memo.PaintColors(true);
    EXPECT_EQ(memo.runs(), (std::vector<TKeyDescr>{{4, 5, quoteRed, 0, 0}}));
    memo.PaintColors(false);
    EXPECT_EQ(memo.runs().size(), 3u);
}

TEST_F(ColoredPassTest, OnlyFullyVisibleLinesAreScanned) {
    AddQuoteRule(memo);
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "> line\r\n";
    memo.SetText(text);
    memo.PaintColors(false);
    const qreal lineHeight = memo.Platform().LineHeight();
    const int bottom = memo.viewport()->height();
    const std::vector<TKeyDescr> runs = memo.runs();
    // Stops the test here if nothing was colored, because the loop would then check nothing and
    // back() needs an element.
    ASSERT_FALSE(runs.empty());
    for (const TKeyDescr& run : runs) {
        const QPointF at = memo.Platform().CharPos(run.KeyStart);
        EXPECT_GE(at.y(), 0);
        EXPECT_LE(at.y() + lineHeight, bottom);
    }
    // The next line is partly visible or below: it stays plain.
    const std::int32_t nextLine = memo.Platform().LineOfChar(runs.back().KeyStart) + 1;
    EXPECT_GT(memo.Platform().CharPos(memo.Platform().LineStart(nextLine)).y() + lineHeight, bottom);
}

TEST_F(ColoredPassTest, SpansMayBeginAsFarAboveTheFirstVisibleLineAsTheFirstRuleAllows) {
    TColorRule& rule = memo.ColorRules().Add();
    rule.KeyDrawingType = dtBeginEnd;
    rule.SetKeyBegEndLst({"{;}"});
    std::string text = "{\r\nx\r\nx\r\nx }\r\n";
    for (int i = 0; i < 40; ++i)
        text += "x\r\n";
    memo.SetText(text);
    memo.verticalScrollBar()->setValue(2);
    ASSERT_EQ(memo.Platform().FirstVisibleLine(), 2);

    memo.PaintColors(false);
    EXPECT_TRUE(memo.runs().empty()) << "with KeyMaxHeight 1 the scan starts at the first visible line";
    rule.KeyMaxHeight = 3;
    memo.PaintColors(false);
    ASSERT_EQ(memo.runs().size(), 1u);
    EXPECT_EQ(memo.runs()[0].KeyStart, 0);
    // Whatever the rule says, the scan never starts below the first visible line.
    rule.KeyMaxHeight = -2147483647 - 1;
    memo.PaintColors(false);
    // The value -1 means that the pass covered no character.
    EXPECT_EQ(memo.CoveredLow, -1);
}

// The second line starts at 5 and the caret is at 7. The plain run goes from 5 to 7, including the
// character right after the caret, and the quote follows from 8 to 11.
TEST_F(ColoredPassTest, RedrawAlwaysAddsTheCaretLineUpToTheCaretInThePlainColor) {
    AddQuoteRule(memo);
    memo.RedrawAlways = true;
    memo.SetText("one\r\nab > cd");
    memo.SetSelStart(7);
    memo.PaintColors(false);
    EXPECT_EQ(memo.runs(), (std::vector<TKeyDescr>{{5, 7, clWindowText, 0, 0}, {8, 11, quoteRed, 0, 0}}));
}

// The tab is character 3. It stays inside one red run until the memo takes tabs, and then gets its
// own run in the window color, with red on both sides.
TEST_F(ColoredPassTest, TabsSplitRunsWhenTheMemoTakesTabs) {
    AddQuoteRule(memo);
    memo.SetText("> a\tb");
    memo.PaintColors(false);
    EXPECT_EQ(memo.runs().size(), 1u);
    memo.SetWantTabs(true);
    memo.PaintColors(false);
    EXPECT_EQ(memo.runs(), (std::vector<TKeyDescr>{
                               {0, 2, quoteRed, 0, 0}, {3, 3, clWindow, 255, 0}, {4, 4, quoteRed, 0, 0}}));
}

TEST_F(ColoredPassTest, ADefKeyColorWrittenDirectlyShowsFromTheRebuildAfterNext) {
    TColorRule& rule = AddQuoteRule(memo);
    memo.SetText("> q");
    // Rebuilding passes alternate with passes that do not rebuild. This extra pass runs only when
    // no rebuild is pending, so that the next one surely rebuilds and the color is written at a
    // known point of the cycle.
    if (!memo.ColorRules().RebuildPending) memo.PaintColors(false);
    memo.PaintColors(false); // rebuilds
    rule.DefKeyColor = clBlue;
    memo.PaintColors(false); // does not
    EXPECT_EQ(memo.runs()[0].KeyColor, quoteRed);
    memo.PaintColors(false);
    EXPECT_EQ(memo.runs()[0].KeyColor, clBlue);
}

TEST_F(ColoredPassTest, AssignedSettingsAreCopies) {
    // The window is the Qt parent, but this memo is a local object. It is destroyed at the end of
    // the test, before the window, and takes itself off the parent's list, so it is not deleted
    // twice.
    ObservedMemo other(window.get());
    AddQuoteRule(other);
    other.HotSpot().Active = true;
    other.HotSpot().Color = clRed;
    memo.SetColorRules(other.ColorRules());
    memo.SetHotSpot(other.HotSpot());
    // The source is changed only after the assignment; a shared rule or hot spot would carry the
    // new values over to the memo.
    other.ColorRules().Items(0).SetKeyLineEndLst({"#"});
    other.HotSpot().Color = clYellow;
    ASSERT_EQ(memo.ColorRules().Count(), 1);
    EXPECT_EQ(memo.ColorRules().Items(0).KeyLineEndLst(), std::vector<std::string>{">"});
    // A copied rule must point to the collection it now lives in, not to the one it was copied
    // from.
    EXPECT_EQ(&memo.ColorRules().Items(0).Collection(), &memo.ColorRules());
    EXPECT_TRUE(memo.HotSpot().Active);
    EXPECT_EQ(memo.HotSpot().Color, clRed);
}

TEST_F(ColoredPassTest, ScrollingRaisesItsEventThenRunsAFullPass) {
    AddQuoteRule(memo);
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "> a rather long quoted line that needs the horizontal scroll bar to be seen whole\r\n";
    memo.SetText(text);
    settle();
    std::vector<std::string> events;
    memo.OnVScroll = [&](TColorMemo& sender) {
        EXPECT_EQ(&sender, &memo);
        events.push_back("v");
    };
    memo.OnHScroll = [&](TColorMemo&) { events.push_back("h"); };
    // A Qt scroll bar signals only a real change of value, so the text must be long and wide
    // enough for both bars to leave 0.
    memo.verticalScrollBar()->setValue(5);
    memo.horizontalScrollBar()->setValue(30);
    EXPECT_EQ(events, (std::vector<std::string>{"v", "h"}));
    EXPECT_EQ(memo.handlerPasses(), (std::vector<bool>{false, false}));
}

TEST_F(ColoredPassTest, EveryPaintRunsAFullPassAfterTheToolkitDrewItsText) {
    AddQuoteRule(memo);
    memo.SetText("> q");
    settle();
    // repaint() paints before it returns, unlike update(), so exactly one pass is on record when
    // the next line looks.
    memo.viewport()->repaint();
    ASSERT_EQ(memo.passes.size(), 1u);
    EXPECT_TRUE(memo.passes[0].InPaint);
    EXPECT_FALSE(memo.passes[0].OnlyCaretLine);
}

TEST_F(ColoredPassTest, AHandlerThatStartsAPassDuringOneDoesNotDisturbIt) {
    TColorRule& rule = memo.ColorRules().Add();
    rule.KeyDrawingType = dtEventDraw;
    memo.SetColorLimMax(2);
    memo.OnDraw = [&](TColorRule&, const char*, std::span<TKeyDescr> a, std::int32_t& count) {
        // This call must return without raising OnDraw again, or the two would call each other
        // without end. The outer pass must also keep its span usable, since the handler fills it
        // afterwards.
        memo.PaintColors(false);
        a[0] = TKeyDescr{0, 1, clBlue, 0, 0};
        // Tells the pass how many entries of the span were filled. The one entry covers "ab" and
        // leaves "c" plain.
        count = 1;
    };
    memo.SetText("abc");
    memo.PaintColors(false);
    EXPECT_EQ(memo.runs(), (std::vector<TKeyDescr>{{0, 1, clBlue, 0, 0}}));
}

} // namespace

namespace {

TEST_F(ColoredPassTest, KeywordsGoToTheDrawKeyHandlerWhichDrawsThemItself) {
    TColorRule& rule = memo.ColorRules().Add();
    rule.KeyDrawingType = dtKeyShow;
    // The part before the semicolon is the keyword and the part after it the color.
    rule.SetKeywords({"begin;blue"});
    memo.SetFontColor(clBlack);
    memo.SetText("x begin y\r\nbegin");
    struct Call {
        std::string key;
        QRectF rect;
        TColor kColor;
        TColor fontColor;
        TColor brushColor;
        bool bound;
    };
    std::vector<Call> calls;
    memo.OnDrawKey = [&](TMemoCanvas& canvas, const std::string& key, const QRectF& rect, TColor kColor) {
        // The canvas values are copied during the call, because the test compares them after the
        // paint has ended.
        calls.push_back({key, rect, kColor, canvas.FontColor, canvas.BrushColor, canvas.IsBound()});
    };
    memo.PaintColors(false);
    EXPECT_TRUE(calls.empty()) << "outside a paint nothing is drawn";
    memo.viewport()->repaint();
    ASSERT_EQ(calls.size(), 2u);
    const QPointF at = memo.Platform().CharPos(2);
    EXPECT_EQ(calls[0].key, "begin");
    EXPECT_EQ(calls[0].rect.topLeft(), at);
    EXPECT_DOUBLE_EQ(calls[0].rect.height(), memo.Platform().LineHeight());
    // The word fills characters 2 to 6, so its right edge is where character 7 begins. One pixel
    // of difference is allowed.
    EXPECT_NEAR(calls[0].rect.width(), memo.Platform().CharPos(7).x() - at.x(), 1.0);
    EXPECT_EQ(calls[0].kColor, clBlack) << "the memo's font color";
    EXPECT_EQ(calls[0].fontColor, clBlue) << "the canvas draws in the key's color";
    EXPECT_EQ(calls[0].brushColor, clWindow);
    EXPECT_TRUE(calls[0].bound);
    EXPECT_EQ(calls[1].key, "begin");
}

TEST_F(ColoredPassTest, PositionsWithinAPassAreTheToolkits) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    memo.SetText(text);
    memo.verticalScrollBar()->setValue(4);
    const MemoAdapter& platform = memo.Platform();
    std::vector<QPointF> outside;
    for (int line = 0; line < 30; ++line)
        outside.push_back(platform.CharPos(platform.LineStart(line) + 2));
    // Lasts until the end of the test, so every position asked for below is answered within the
    // pass. It needs a name: a temporary would end on this line.
    const MemoAdapter::PassScope pass(platform);
    // Asks in the opposite order to the first loop, so that the answers may not depend on going
    // down the text line by line.
    for (int line = 29; line >= 0; --line)
        EXPECT_EQ(platform.CharPos(platform.LineStart(line) + 2), outside[static_cast<size_t>(line)]) << line;
}

} // namespace
