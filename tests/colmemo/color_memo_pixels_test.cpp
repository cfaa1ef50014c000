// What the colored pass puts on the screen, pixel by pixel, against the same memo drawn plain.
#include "tests/colmemo/memo_fixture.h"

#include <QFontInfo>
#include <QImage>
#include <QScrollBar>

namespace {

// Opaque white: pixels of a Format_RGB32 image read back with alpha 0xFF, so the two compare
// equal.
constexpr QRgb white = 0xFFFFFFFF;

class PixelTest : public ::testing::Test {
  protected:
    static constexpr int width = 360;
    static constexpr int height = 160;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // The window is the parent of both memos and deletes them, so the fixture keeps bare
    // references.
    ObservedMemo& plain = *new ObservedMemo(window.get());
    ObservedMemo& colored = *new ObservedMemo(window.get());

    void SetUp() override {
        window->resize(width, 2 * height);
        for (ObservedMemo* memo : {&plain, &colored}) {
            // Without focus neither memo shows a blinking caret, which could differ between the
            // two pictures.
            memo->setFocusPolicy(Qt::NoFocus);
            memo->setFont(QFont("Times New Roman", 13));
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

    // Does the same to both memos, then lets pending events run, so that scrolling and painting
    // have had their turn before pictures and runs are read.
    void both(const std::function<void(ObservedMemo&)>& act) {
        act(plain);
        act(colored);
        QApplication::processEvents();
    }

    static QImage shot(ObservedMemo& memo) {
        return memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The cells of the runs that the colored memo draws, line by line, as the memo works them out.
    std::vector<QRect> drawnCells() {
        std::vector<QRect> cells;
        for (const TKeyDescr& run : colored.runs()) {
            // The selection's run has ZOrder 254 and keeps the toolkit's look, so it does not
            // count as drawn.
            if (run.ZOrder >= 254) continue;
            const MemoAdapter& platform = colored.Platform();
            // A run may cross line ends, and PieceOf takes one line, so the run is cut line by
            // line.
            for (std::int32_t line = platform.LineOfChar(run.KeyStart);
                 line <= platform.LineOfChar(run.KeyEnd); ++line) {
                const std::int32_t start = platform.LineStart(line);
                // Columns within the line, both inclusive. In "see a > b" the run starts at column
                // 6, and last is held to 8, the last of the nine characters.
                const std::int32_t first = std::max(run.KeyStart, start) - start;
                const std::int32_t last = std::min(run.KeyEnd - start, platform.LineLength(start) - 1);
                if (const auto piece = platform.PieceOf(line, first, last)) {
                    const QRectF r = piece->Rect;
                    // Rounds the edges, not the width: 10.4 to 15.7 becomes 10 to 16, six pixels,
                    // where the rounded width 5.3 would give five and lose a column.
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

    // Glyph edges are blended with the white ground, so a red one may be any tint: (255,128,128)
    // passes, while the gray (128,128,128) of plain black text does not.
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
                const bool ok = inRun ? (was == white ? is == white : isRed(is)) : was == is;
                // Counted so that callers can ask for a minimum: two blank pictures would
                // otherwise pass.
                if (inRun && was != white) ++glyphPixels;
                // Prints the first five wrong pixels only, but counts them all.
                if (!ok && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << (inRun ? " in a run" : " outside the runs")
                                  << " was " << std::hex << was << " is " << is;
            }
        }
        EXPECT_EQ(wrong, 0);
        return glyphPixels;
    }
};

TEST_F(PixelTest, TheFontIsProportional) {
    // QFontInfo tells the font really used, not the one asked for. In a fixed-pitch font all cells
    // are equally wide, and some misplaced runs could go unseen.
    const QFontInfo info(colored.font());
    EXPECT_EQ(info.family(), "Liberation Serif");
    EXPECT_FALSE(info.fixedPitch());
}

TEST_F(PixelTest, AQuotedLineIsRedrawnInRedExactlyOverThePlainGlyphs) {
    both([](ObservedMemo& m) {
        // AV and WA are pairs that kerning draws closer together, and \xC3\xA9 is one character in
        // two bytes; a run placed by summed widths or by bytes would be shifted.
        m.SetText("Hello,\r\n> AVATAR Today WAVE: Tr\xC3\xA9s fine\r\nsee a > b\r\nend");
    });
    const QImage before = shot(plain);
    const QImage after = shot(colored);
    ASSERT_EQ(colored.runs().size(), 2u);
    const QRegion runs = drawnRuns();
    EXPECT_GT(expectGlyphsRecolored(before, after, runs), 200);

    // The runs hold every glyph pixel of the quote, and none of "see a ".
    const std::vector<QRect> cells = drawnCells();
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
        // Characters 9 to 14 are the word "inside", so the quote falls into three runs: the text
        // before it, the selection itself, and the text after it.
        m.SetSelStart(9);
        m.SetSelLength(6);
    });
    const QImage before = shot(plain);
    const QImage after = shot(colored);
    ASSERT_EQ(colored.runs().size(), 3u);
    EXPECT_EQ(colored.runs()[1].ZOrder, 254);
    // The toolkit fills the selection out to whole pixels; all of them must look exactly as plain.
    const QRectF selected = colored.Platform().PieceOf(0, 9, 14)->Rect;
    // Taking the selection's pixels out of the region puts them on the outside, where they must
    // equal the plain picture.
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
    // If the lines filled the height exactly, partial would start at the bottom edge and there
    // would be no cut line to look at.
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
