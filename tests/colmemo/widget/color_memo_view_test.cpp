// Edits that take away lines the toolkit still shows: the pass inside the change handler runs
// before the toolkit has caught up with its layout. Meant for the sanitizer build, where a read or
// write past the memo's buffers is a failure.
#include "tests/colmemo/widget/memo_fixture.h"

#include <QScrollBar>
#include <QTest>

namespace {

class StaleViewTest : public MemoTest {
  protected:
    void SetUp() override {
        MemoTest::SetUp();
        AddQuoteRule(memo);
        memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    // Makes the viewport as high as the given number of text lines.
    void viewportHolds(double lines) {
        const int frame = memo.height() - memo.viewport()->height();
        const qreal lineHeight = memo.Platform().LineHeight();
        memo.setGeometry(0, 0, 400, frame + qRound(lineHeight * lines));
        window->resize(400, memo.height());
        QApplication::processEvents();
        ASSERT_LT(memo.viewport()->height(), lineHeight * (static_cast<int>(lines) + 1));
    }

    void key(Qt::Key key) {
        QTest::keyClick(&memo, key);
        QApplication::processEvents();
    }
};

TEST_F(StaleViewTest, ReturnThenBackSpaceWhereTheFirstShownLineGoesAway) {
    const struct {
        const char* what;
        double lines;     // that the viewport holds
        std::string text; // the caret at its end
    } rows[] = {
        {"less than one line", 0.5, "> one"},
        {"one line and a half", 1.5, "> one"},
        {"one line, scrolled down", 1.5, "> one\r\n> two\r\n> three"},
        {"two lines", 2.5, "> one\r\n> two"},
        {"two lines, scrolled down", 2.5, "> one\r\n> two\r\n> three\r\n> four"},
        {"three lines", 3.5, "> one\r\n> two\r\n> three"},
        {"three lines, scrolled down", 3.5, "> one\r\n> two\r\n> three\r\n> four\r\n> five\r\n> six"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        viewportHolds(row.lines);
        memo.SetText(row.text);
        memo.SetSelStart(static_cast<std::int32_t>(row.text.size()));
        memo.ensureCursorVisible();
        QApplication::processEvents();
        for (int round = 0; round < 3; ++round) {
            key(Qt::Key_Return);
            key(Qt::Key_Return);
            key(Qt::Key_Backspace);
            key(Qt::Key_Backspace);
        }
        EXPECT_EQ(memo.Text(), row.text);
        // And back from the top: the lines scrolled past go away under the first shown one.
        memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
        memo.SetSelStart(0);
        key(Qt::Key_Delete);
        key(Qt::Key_Return);
        EXPECT_EQ(memo.Text(), "\r\n" + row.text.substr(1));
    }
}

} // namespace
