// What the colored pass puts on the screen, pixel by pixel, against the same memo drawn plain.
#include "tests/colmemo/widget/memo_fixture.h"

#include <QFontInfo>
#include <QImage>
#include <QScrollBar>

namespace {

// Format_RGB32 stores 0xFF in the alpha byte, so an untouched background pixel equals this value
// as a whole number and needs no masking.
constexpr QRgb white = 0xFFFFFFFF;

// Two memos of equal size stand one above the other and get the same text, scrolling and
// selection. The plain one is the reference picture. Each is grabbed from its own viewport, so a
// pixel has the same coordinates in both shots and can be compared directly.
class PixelTest : public ::testing::Test {
  protected:
    static constexpr int width = 360;
    static constexpr int height = 160;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // The window is the parent of both memos and deletes them, so the fixture holds only
    // references. The window has to be declared first because these initializers use it.
    ObservedMemo& plain = *new ObservedMemo(window.get());
    ObservedMemo& colored = *new ObservedMemo(window.get());

    void SetUp() override {
        window->resize(width, 2 * height);
        for (ObservedMemo* memo : {&plain, &colored}) {
            // Without focus no caret is drawn. A blinking one could show in one shot and not in
            // the other.
            memo->setFocusPolicy(Qt::NoFocus);
            memo->setFont(QFont("Times New Roman", 13));
            // Black on white is what the color checks below rest on: a plain glyph pixel is
            // anything that is not white, and a recolored one is a blend of white and the run's
            // color.
            memo->SetColor(clWhite);
            memo->SetFontColor(clBlack);
        }
        plain.setGeometry(0, 0, width, height);
        colored.setGeometry(0, height, width, height);
        // The plain memo has the hot spots on, so that both run a pass; only the rule differs.
        plain.HotSpot().Active = true;
        AddQuoteRule(colored);
        window->show();
    }

    // Acts on both memos before any event is handled, then lets pending layout and paints finish,
    // so that neither shot is taken from a half updated view.
    void both(const std::function<void(ObservedMemo&)>& act) {
        act(plain);
        act(colored);
        QApplication::processEvents();
    }

    static QImage shot(ObservedMemo& memo) {
        // Grabbing paints the viewport, and that paint runs a coloring pass. A test therefore
        // takes its shots first and asks for the runs afterwards, so that they belong to the
        // picture just taken.
        return memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The cells of the runs that the colored memo draws, line by line, as the memo works them out.
    std::vector<QRect> drawnCells() {
        std::vector<QRect> cells;
        for (const TKeyDescr& run : colored.runs()) {
            // Selected text carries ZOrder 254 and stays in the toolkit's look. Leaving such runs
            // out of the cells puts their pixels under the stricter rule that nothing may change.
            if (run.ZOrder >= 254) continue;
            const MemoAdapter& platform = colored.Platform();
            // A run can reach over several lines, and each line needs a rectangle of its own.
            for (std::int32_t line = platform.LineOfChar(run.KeyStart);
                 line <= platform.LineOfChar(run.KeyEnd); ++line) {
                const std::int32_t start = platform.LineStart(line);
                // Offsets within the line, both ends included. A run that began on an earlier line
                // is cut to 0 here: with KeyStart 8 and a line starting at 41, max(8, 41) - 41 is
                // 0.
                const std::int32_t first = std::max(run.KeyStart, start) - start;
                // Cuts a run that goes on into the next line at this line's last character, so the
                // line break gets no cell. LineLength takes a character index, not a line number,
                // which is why the line's start is passed.
                const std::int32_t last = std::min(run.KeyEnd - start, platform.LineLength(start) - 1);
                if (const auto piece = platform.PieceOf(line, first, last)) {
                    const QRectF r = piece->Rect;
                    // The edges are rounded first and the width is taken from them. A piece from
                    // 10.4 to 20.6 covers 10 up to 21, width 11; rounding its width of 10.2
                    // instead would end it one pixel short and leave a gap before a neighbour.
                    cells.emplace_back(qRound(r.left()), qRound(r.top()),
                                       qRound(r.right()) - qRound(r.left()),
                                       qRound(r.bottom()) - qRound(r.top()));
                }
            }
        }
        return cells;
    }
    QRegion drawnRuns() {
        QRegion region;
        for (const QRect& cells : drawnCells())
            region += cells;
        return region;
    }

    // Smoothed red on white keeps the red channel full and lowers green and blue alike, so every
    // shade passes. White, black and the greys between fail, since their red is not above their
    // green.
    static bool isRed(QRgb c) { return qRed(c) > qGreen(c) && qGreen(c) == qBlue(c); }

    // Every pixel that changed lies on a glyph of a drawn run and is now the run's red; every
    // glyph pixel of a run changed; nothing else changed. Returns the number of glyph pixels.
    int expectGlyphsRecolored(const QImage& before, const QImage& after, const QRegion& runs) {
        EXPECT_EQ(before.size(), after.size());
        int glyphPixels = 0;
        int wrong = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                const QRgb was = before.pixel(x, y);
                const QRgb is = after.pixel(x, y);
                const bool inRun = runs.contains(QPoint(x, y));
                // Inside a run the background has to stay white and each former glyph pixel has to
                // turn red; outside, the two shots have to agree exactly.
                const bool ok = inRun ? (was == white ? is == white : isRed(is)) : was == is;
                if (inRun && was != white) ++glyphPixels;
                // Counts every wrong pixel but describes only the first five, so that a shifted
                // run does not flood the log.
                if (!ok && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << (inRun ? " in a run" : " outside the runs")
                                  << " was " << std::hex << was << " is " << is;
            }
        }
        EXPECT_EQ(wrong, 0);
        // Callers demand a minimum from this count. With an empty region and two identical shots
        // the comparison alone would pass without having seen a single recolored glyph.
        return glyphPixels;
    }
};

TEST_F(PixelTest, TheFontIsProportional) {
    // QFontInfo tells which font is really in use, while font() only repeats the one asked for.
    // With a proportional font a character's place depends on the widths before it, so a cell
    // cannot be found by multiplying a column by a fixed width.
    const QFontInfo info(colored.font());
    EXPECT_EQ(info.family(), "Liberation Serif");
    EXPECT_FALSE(info.fixedPitch());
}

TEST_F(PixelTest, AQuotedLineIsRedrawnInRedExactlyOverThePlainGlyphs) {
    both([](ObservedMemo& m) {
        // The second line is quoted from its first character, at offset 8, to its end at 38. In
        // the third, which starts at 41, the quote begins at offset 47. Pairs such as AV and WA
        // are kerned in many proportional fonts, so text laid out differently from the toolkit's
        // would miss the plain glyphs.
        m.SetText("Hello,\r\n> AVATAR Today WAVE: Tr\xC3\xA9s fine\r\nsee a > b\r\nend");
    });
    const QImage before = shot(plain);
    const QImage after = shot(colored);
    ASSERT_EQ(colored.runs().size(), 2u);
    const QRegion runs = drawnRuns();
    EXPECT_GT(expectGlyphsRecolored(before, after, runs), 200);

    // The runs hold every glyph pixel of the quote, and none of "see a ".
    const std::vector<QRect> cells = drawnCells();
    // The runs come in text order, so the first cell is the quoted line. Its quote starts in the
    // first column, and so any glyph pixel of that row outside the runs would be text that the run
    // failed to cover.
    const QRect quoteLine = cells.front();
    int outside = 0;
    for (int y = quoteLine.top(); y <= quoteLine.bottom(); ++y)
        for (int x = 0; x < before.width(); ++x)
            outside += before.pixel(x, y) != white && !runs.contains(QPoint(x, y));
    EXPECT_EQ(outside, 0) << "glyph pixels of the quoted line outside its run";
    const QRect tail = cells.back();
    EXPECT_GT(tail.left(), 10) << "the run of \"> b\" starts where its \">\" stands";
}

TEST_F(PixelTest, ScrolledHorizontallyRunsStandWhereTheToolkitDrewTheirText) {
    both([](ObservedMemo& m) {
        std::string text;
        for (int i = 0; i < 8; ++i)
            text += "plain > and a long quoted tail that runs well past the right edge of the memo\r\n";
        m.SetText(text);
        m.horizontalScrollBar()->setValue(47);
    });
    // A scroll bar clamps its value to its range. If the lines were too short or were wrapped, the
    // test would silently run unscrolled.
    ASSERT_EQ(colored.horizontalScrollBar()->value(), 47);
    const QImage before = shot(plain);
    const QImage after = shot(colored);
    EXPECT_GT(expectGlyphsRecolored(before, after, drawnRuns()), 200);
    // The quote's first character is out of sight on the left.
    EXPECT_LT(colored.Platform().CharPos(6).x(), 0);
}

TEST_F(PixelTest, ScrolledVerticallyRunsStandWhereTheToolkitDrewTheirText) {
    both([](ObservedMemo& m) {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += i % 3 == 0 ? "> quoted Wave " + std::to_string(i) + "\r\n"
                               : "plain line " + std::to_string(i) + "\r\n";
        m.SetText(text);
        m.verticalScrollBar()->setValue(7);
    });
    ASSERT_EQ(colored.Platform().FirstVisibleLine(), 7);
    const QImage before = shot(plain);
    const QImage after = shot(colored);
    EXPECT_GT(expectGlyphsRecolored(before, after, drawnRuns()), 200);
    EXPECT_EQ(colored.Platform().LineOfChar(colored.runs().front().KeyStart), 9);
}

TEST_F(PixelTest, ASelectionInsideAQuoteKeepsTheSelectionLook) {
    both([](ObservedMemo& m) {
        m.SetText("> select inside the quote");
        m.SetSelStart(9);
        m.SetSelLength(6);
    });
    const QImage before = shot(plain);
    const QImage after = shot(colored);
    // The word "inside" takes offsets 9 to 14 and splits the quote in three: 0 to 8 in red, the
    // selection, and 15 to 24 in red again.
    ASSERT_EQ(colored.runs().size(), 3u);
    EXPECT_EQ(colored.runs()[1].ZOrder, 254);
    // The toolkit fills the selection out to whole pixels; all of them must look exactly as plain.
    const QRectF selected = colored.Platform().PieceOf(0, 9, 14)->Rect;
    EXPECT_GT(expectGlyphsRecolored(before, after, drawnRuns().subtracted(selected.toAlignedRect())), 100);
    const QRgb highlight = before.pixel(selected.center().toPoint().x(), qRound(selected.top()) + 1);
    EXPECT_NE(highlight, white) << "the toolkit drew its selection there";
}

TEST_F(PixelTest, TheLastPartlyVisibleLineStaysPlain) {
    both([](ObservedMemo& m) {
        std::string text;
        for (int i = 0; i < 20; ++i)
            text += "> quoted line " + std::to_string(i) + "\r\n";
        m.SetText(text);
    });
    const MemoAdapter& platform = colored.Platform();
    const qreal lineHeight = platform.LineHeight();
    std::int32_t partial = 0;
    const int bottom = colored.viewport()->height();
    while (platform.CharPos(platform.LineStart(partial)).y() + lineHeight <= bottom)
        ++partial;
    // Rules out a viewport filled exactly by whole lines, where the line found would lie wholly
    // below the edge and the comparison at the end would prove nothing.
    ASSERT_LT(platform.CharPos(platform.LineStart(partial)).y(), bottom) << "partly visible";
    const QImage before = shot(plain);
    const QImage after = shot(colored);
    EXPECT_GT(expectGlyphsRecolored(before, after, drawnRuns()), 200);
    EXPECT_EQ(platform.LineOfChar(colored.runs().back().KeyStart), partial - 1);
    const int top = qRound(platform.CharPos(platform.LineStart(partial)).y());
    EXPECT_EQ(before.copy(0, top, width, before.height() - top),
              after.copy(0, top, width, after.height() - top));
}

} // namespace

namespace {

TEST_F(PixelTest, AHotSpotShowsBoxedMarkersAndUnderlinedText) {
    both([](ObservedMemo& m) {
        m.HotSpot().Active = true;
        m.HotSpot().MarkerColor = clYellow;
        m.SetText("see \x1Ehere\x1F now");
    });
    // With the quote rule gone, any color in the shot comes from the hot spot alone.
    colored.ColorRules().Clear();
    colored.viewport()->repaint();
    const QImage after = shot(colored);
    const MemoAdapter& platform = colored.Platform();
    // The begin marker is at offset 4, the four letters are at 5 to 8, and the end marker is at 9.
    const QRect begin = platform.PieceOf(0, 4, 4)->Rect.toAlignedRect();
    const QRectF text = platform.PieceOf(0, 5, 8)->Rect;
    // The markers are boxes of the marker color.
    for (int y = begin.top() + 1; y < begin.bottom(); ++y)
        EXPECT_EQ(after.pixel(begin.center().x(), y), 0xFFFFFF00u) << y;
    // The text is blue, and a blue underline runs along it below the base line.
    int bluePixels = 0;
    int fullRows = 0;
    for (int y = qRound(text.top()); y < qRound(text.bottom()); ++y) {
        int rowBlue = 0;
        // One pixel is left out at each end, where rounding may cut the underline. From 30 to 56
        // the loop visits 31 to 54, which is 24 pixels or 56 - 30 - 2, the number a full row is
        // measured against below.
        for (int x = qRound(text.left()) + 1; x < qRound(text.right()) - 1; ++x) {
            const QRgb c = after.pixel(x, y);
            const bool blue = c != white && qBlue(c) > qRed(c) && qRed(c) == qGreen(c);
            bluePixels += blue;
            rowBlue += blue;
        }
        fullRows += rowBlue == qRound(text.right()) - qRound(text.left()) - 2;
    }
    EXPECT_GT(bluePixels, 40);
    // Letters leave gaps between them, so a row that is blue from end to end can only be the line
    // under the text.
    EXPECT_GE(fullRows, 1) << "an underline";
}

TEST_F(PixelTest, ASpanOverSeveralLinesIsColoredOnEveryVisibleLine) {
    both([](ObservedMemo& m) {
        std::string text = "{ begins here\r\n";
        for (int i = 0; i < 6; ++i)
            text += "inside the span " + std::to_string(i) + "\r\n";
        text += "ends } here\r\nafter\r\n";
        for (int i = 0; i < 20; ++i)
            text += "more\r\n";
        m.SetText(text);
        m.verticalScrollBar()->setValue(3);
    });
    // This is the quote rule that SetUp gave to the colored memo. Changing it here leaves the
    // plain memo as the reference.
    TColorRule& rule = colored.ColorRules().Items(0);
    rule.KeyDrawingType = dtBeginEnd;
    rule.SetKeyBegEndLst({"{;}"});
    rule.KeyMaxHeight = 4;
    colored.viewport()->repaint();
    const QImage before = shot(plain);
    const QImage after = shot(colored);
    ASSERT_EQ(colored.runs().size(), 1u);
    EXPECT_EQ(colored.runs()[0].KeyStart, 0) << "the span begins three lines above the first visible one";
    const std::vector<QRect> cells = drawnCells();
    EXPECT_GE(cells.size(), 8u);
    EXPECT_GT(expectGlyphsRecolored(before, after, drawnRuns()), 500);
    // The visible lines of the span are red.
    const int firstVisibleTop = qRound(colored.Platform().CharPos(colored.Platform().LineStart(3)).y());
    int red = 0;
    for (int x = 0; x < width / 2; ++x)
        for (int y = firstVisibleTop; y < firstVisibleTop + 10; ++y)
            red += isRed(after.pixel(x, y)) && after.pixel(x, y) != white;
    EXPECT_GT(red, 20);
}

TEST_F(PixelTest, TheCaretStaysVisibleInsideARun) {
    // Undoes the focus policy from SetUp, since the caret is drawn only in a memo that has the
    // focus.
    colored.setFocusPolicy(Qt::StrongFocus);
    both([](ObservedMemo& m) { m.SetText("> WWWW quoted"); });
    window->activateWindow();
    colored.setFocus();
    // Offset 4 lies between the second and third W, so the caret has red glyphs close on both
    // sides.
    colored.SetSelStart(4);
    QApplication::processEvents();
    ASSERT_TRUE(colored.hasFocus());
    colored.viewport()->repaint();
    const QImage after = shot(colored);
    const QPointF caret = colored.Platform().CharPos(4);
    const qreal lineHeight = colored.Platform().LineHeight();
    // The toolkit's caret is a line of the text color at the caret's position, over the red glyphs.
    int dark = 0;
    for (int y = qRound(caret.y()) + 2; y < qRound(caret.y() + lineHeight) - 2; ++y) {
        const QRgb c = after.pixel(qRound(caret.x()), y);
        // A pixel of the run keeps its red channel high and so cannot count as dark; only the
        // caret's text color can.
        dark += qRed(c) < 80 && qGreen(c) < 80;
    }
    EXPECT_GE(dark, qRound(lineHeight) - 6);
    EXPECT_TRUE(colored.runs().size() == 1u);
}

} // namespace

namespace {

TEST_F(PixelTest, ADrawKeyHandlerDrawsTheKeyWithTheCanvas) {
    both([](ObservedMemo& m) {
        TColorRule& rule = m.ColorRules().Add();
        rule.KeyDrawingType = dtKeyShow;
        rule.SetKeywords({"Plovix;blue"});
        m.SetText("about Plovix here");
    });
    std::vector<QRectF> drawn;
    // The handler is set after the text, so paints made while setting up are not recorded. It
    // ignores the color it is given and sets none, so the canvas has to arrive with the keyword's
    // color already chosen.
    colored.OnDrawKey = [&](TMemoCanvas& canvas, const std::string& key, const QRectF& rect, TColor) {
        canvas.TextOut(rect.left(), rect.top(), key);
        drawn.push_back(rect);
    };
    const QImage after = shot(colored); // grabbing paints
    // The grab is the only paint since the handler was set, and the key occurs once in the text,
    // so one call is due.
    ASSERT_EQ(drawn.size(), 1u);
    int blue = 0;
    const QRect cells = drawn[0].toAlignedRect();
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x) {
            const QRgb c = after.pixel(x, y);
            blue += c != white && qBlue(c) > qRed(c) && qRed(c) == qGreen(c);
        }
    EXPECT_GT(blue, 40);
}

} // namespace
