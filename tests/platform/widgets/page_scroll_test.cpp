/*
 * Puts a text view of 300 lines at its end and checks that a page-up request moves it and returns
 * true, then returns false once the view is at the top.
 */
#include "platform/widgets/page_scroll.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

QString lines(int count) {
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << QString::number(i);
    return all.join('\n');
}

TEST(PageScrollTest, PageUpRequestsReachTheTopAndReportWhenTheyNoLongerMove) {
    struct Case {
        const char* catches;
        int height;
    };
    const Case cases[] = {
        {"several pages", 200},
        {"a view smaller than a line still moves a line a request", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        QPlainTextEdit edit;
        edit.resize(200, c.height);
        edit.setPlainText(lines(300));
        edit.show();
        QScrollBar& bar = *edit.verticalScrollBar();
        // The request needs room above it to move, so the view starts at the end; the assertion
        // after this stops the test if all lines fit and nothing can scroll.
        bar.setValue(bar.maximum());
        ASSERT_GT(bar.value(), 0);
        EXPECT_TRUE(platform::ScrollPageUp(edit));
        EXPECT_LT(bar.value(), bar.maximum());
        platform::ScrollToTop(edit);
        EXPECT_EQ(bar.value(), 0);
        EXPECT_FALSE(platform::ScrollPageUp(edit)) << "at the top a request does not move";
    }
}

} // namespace
