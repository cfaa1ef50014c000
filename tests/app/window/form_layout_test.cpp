// Form1 as it is created, its panes moving up and back, the context menu and the Escape key.
#include "app/window/pvx_u1.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/splitter.h"
#include "platform/widgets/widget_color.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/temp_folder.h"

#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates the window from a state without arguments, compares its widgets with literal creation
// values, and then drives it with check marks, splitter drags, right clicks and keys. Tests that
// read places or visibility need the window shown and exposed first. Menu-driven changes take two
// steps: a test sets the check mark, then calls ShowPanesAsChecked or StackAsChecked to apply it.
// The vertical places are sums from the top edge: 41 for the note, 3 for a splitter, 98 for the
// list and 3 for the second splitter put the message pane at 145.
class FormLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Installed before the window is made, since construction can already report an error.
        platform::SetErrorDialog([this](const QString& text) { errors.push_back(text); });
        form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
    }
    void TearDown() override {
        form.reset();
        platform::SetErrorDialog({});
    }

    // Waits for exposure because the window system may still settle the size and place after
    // show(). A failed ASSERT here returns from this helper, not from the test that called it.
    void showForm() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    TempFolder folder;
    std::vector<QString> errors;
    std::unique_ptr<TForm1> form;
};

TEST_F(FormLayoutTest, WindowHasItsCreationValues) {
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Form1, form.get());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Plovix! v6.0"));
    const Qt::WindowFlags flags = form->windowFlags();
    // Window types are values that share bits, not separate flags: Qt::Tool contains the bits of
    // Dialog and Popup. The type is therefore masked out and compared whole.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->StaysOnTop());
    EXPECT_EQ(form->Bounds(), QRect(255, 208, 597, 434));
    EXPECT_EQ(platform::WidgetColor(*form), clWindow);

    // The record carries the charset and the color beside the QFont, which holds neither.
    const platform::FontRecord font = platform::FontRecordOf(*form);
    EXPECT_EQ(font.font.family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(font.font.bold());
    EXPECT_EQ(font.font.pointSize(), 10);
    EXPECT_EQ(font.charset, 204);
    EXPECT_EQ(font.color, clWindowText);

    EXPECT_EQ(form->Timer1->interval(), 500);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->ImageList1.width(), 16);
    EXPECT_EQ(form->ImageList1.height(), 16);
    EXPECT_EQ(form->ImageList1.count(), 0);

    EXPECT_EQ(form->FontDialog1.font.font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->FontDialog1.font.font.pointSize(), 8);
    EXPECT_FALSE(form->FontDialog1.font.font.bold());
    EXPECT_FALSE(form->FontDialog1.font.font.italic());
    EXPECT_EQ(form->FontDialog1.font.charset, 1);
    EXPECT_EQ(form->FontDialog1.font.color, clWindowText);
    EXPECT_TRUE(form->FontDialog1.showEffects);
    EXPECT_EQ(form->FontDialog1.minSize, 0);
    EXPECT_EQ(form->FontDialog1.maxSize, 0);
}

TEST_F(FormLayoutTest, BoundsStayWhenShown) {
    showForm();
    EXPECT_EQ(form->Bounds(), QRect(255, 208, 597, 434));
    // Reading and writing must measure the same rectangle. If one counted the window frame and the
    // other did not, this round trip would shift or resize the window.
    form->SetBounds(form->Bounds());
    EXPECT_EQ(form->Bounds(), QRect(255, 208, 597, 434));
}

TEST_F(FormLayoutTest, PanesHaveTheirColorsFontsAndPlaces) {
    showForm();
    const int width = form->width();
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, width, 41));
    EXPECT_EQ(form->Splitter1->geometry(), QRect(0, 41, width, 3));
    EXPECT_EQ(form->ListView1->geometry(), QRect(0, 44, width, 98));
    EXPECT_EQ(form->Splitter2->geometry(), QRect(0, 142, width, 3));
    // All that the upper panes leave, down to the bottom edge. Both memos get this same rectangle,
    // so the stacking order decides which one is seen.
    const QRect rest(0, 145, width, form->height() - 145);
    EXPECT_EQ(form->Memo1->geometry(), rest);
    EXPECT_EQ(form->Memo2->geometry(), rest);
    // Qt draws siblings in the order of children(), later ones on top, so the higher index puts
    // Memo1 in front.
    EXPECT_GT(form->children().indexOf(form->Memo1), form->children().indexOf(form->Memo2))
        << "Memo1 lies over Memo2";

    EXPECT_EQ(platform::WidgetColor(*form->Panel1), clBtnFace);
    EXPECT_EQ(platform::WidgetColor(*form->ListView1), clWindow);
    EXPECT_EQ(platform::WidgetColor(*form->Memo1), clWindow);
    EXPECT_EQ(platform::WidgetColor(*form->Memo2), clWhite);
    EXPECT_TRUE(form->Panel1->text().isEmpty());

    // The casts give the braced list one element type, without which the loop would not compile.
    for (QWidget* pane : {static_cast<QWidget*>(form->Panel1), static_cast<QWidget*>(form->Memo1)}) {
        const platform::FontRecord font = platform::FontRecordOf(*pane);
        EXPECT_EQ(font.font.family(), QStringLiteral("Times New Roman")) << "the window's font";
        EXPECT_TRUE(font.font.bold());
        EXPECT_EQ(font.charset, 204);
    }
    // Family, weight and size equal the window's font, so the charset, 238 against 204, is what
    // shows that the list does not simply inherit it.
    const platform::FontRecord listFont = platform::FontRecordOf(*form->ListView1);
    EXPECT_EQ(listFont.font.family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(listFont.font.bold());
    EXPECT_EQ(listFont.font.pointSize(), 10);
    EXPECT_EQ(listFont.charset, 238) << "a font of its own";
    EXPECT_EQ(listFont.color, clWindowText);
}

TEST_F(FormLayoutTest, ListAndMemosHaveTheirCreationValues) {
    platform::ReportList& list = *form->ListView1;
    ASSERT_EQ(list.columnCount(), 3);
    const char* captions[] = {"From:", "Subject:", "To:"};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(list.headerItem()->text(column), QString::fromLatin1(captions[column]));
        EXPECT_EQ(list.columnWidth(column), 50);
        EXPECT_EQ(list.header()->sectionResizeMode(column), QHeaderView::Interactive);
    }
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(list.iconSize(), QSize(16, 16));
    EXPECT_EQ(form->Splitter1->cursor().shape(), Qt::SplitVCursor);
    // The pane above is the one whose height a drag changes; the drag test below relies on these
    // two links.
    EXPECT_EQ(&form->Splitter1->paneAbove(), form->Panel1);
    EXPECT_EQ(&form->Splitter2->paneAbove(), form->ListView1);

    EXPECT_EQ(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form->Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form->Memo2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(form->Memo2->toPlainText().isEmpty());
}

TEST_F(FormLayoutTest, MessagePaneHasTheQuoteRuleAndTheBackdropNone) {
    // Must be an ASSERT: the next line takes rule 0, which has to exist.
    ASSERT_EQ(form->Memo1->ColorRules().Count(), 1);
    const TColorRule& quotes = form->Memo1->ColorRules().Items(0);
    // The rule starts at its key, wherever that stands in the line, and runs to the line end. In
    // "a > b" the part from the > on is colored and the a is not.
    EXPECT_EQ(quotes.KeyDrawingType, dtBeginLineEnd);
    EXPECT_EQ(quotes.KeyLineEndLst(), std::vector<std::string>{">"});
    EXPECT_EQ(quotes.DefKeyColor, clRed) << "the quotes color at creation";
    EXPECT_EQ(form->Memo2->ColorRules().Count(), 0);
    EXPECT_FALSE(form->Memo1->HotSpot().Active);
}

TEST_F(FormLayoutTest, MessagePanePaintsFromAQuoteMarkToTheLineEndInTheQuotesColor) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // A green that the font and background colors do not come near, so the picture can be searched
    // for it.
    form->Memo1->ColorRules().Items(0).DefKeyColor = RgbColor(0, 160, 0);
    for (const char* line : {"Hello", "> quoted", "a > b"})
        form->Memo1->Lines().Add(line);
    form->Memo1->setFocus();
    // Two paints: the color written directly shows from the rule's next rebuild.
    for (int paint = 0; paint < 2; ++paint) {
        form->Memo1->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    // grab() renders the viewport itself, so another window lying over this one does not spoil the
    // picture.
    const QImage shot = form->Memo1->viewport()->grab().toImage();
    // Height of one text line. Without wrapping or scrolling, line n lies at about n * pitch,
    // which is how the picture is cut into bands.
    const int pitch = form->Memo1->fontMetrics().lineSpacing();
    // Green pixels (the quotes color) in each line's band, and where the first one stands.
    auto greenIn = [&](int line, int* firstX) {
        int count = 0;
        *firstX = -1;
        // Columns form the outer loop so that the first green pixel met is the leftmost of the
        // band; going row by row would give the topmost instead.
        for (int x = 0; x < shot.width(); ++x)
            for (int y = line * pitch; y < (line + 1) * pitch && y < shot.height(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                // Counts solid strokes and drops smoothed edges: a pixel halfway between the
                // rule's color and white is about (127, 207, 127) and fails on red and blue.
                if (c.green() > 100 && c.red() < 60 && c.blue() < 60) {
                    ++count;
                    if (*firstX < 0) *firstX = x;
                }
            }
        return count;
    };
    int firstX = 0;
    EXPECT_EQ(greenIn(0, &firstX), 0) << "Hello stays in the font color";
    EXPECT_GT(greenIn(1, &firstX), 0) << "the quoted line";
    // Within one line height of the left edge counts as the start, which leaves room for the
    // memo's margin.
    EXPECT_LT(firstX, pitch) << "painted from its start";
    EXPECT_GT(greenIn(2, &firstX), 0) << "the tail of a > b";
    // The width of "a " is the least distance at which the > can begin. If the whole line were
    // colored, the strokes of the a would be found before it.
    EXPECT_GT(firstX, form->Memo1->fontMetrics().horizontalAdvance(QStringLiteral("a ")))
        << "only from the >";
}

TEST_F(FormLayoutTest, PopupMenuHasItsItemsInOrderWithCaptionsAndCheckMarks) {
    struct Item {
        QAction* action;
        const char* name;
        const char* caption; // "-" for a separator
        bool checkMark;
    };
    const Item items[] = {
        {form->AlwaysOnTop1, "AlwaysOnTop1", "Al&ways on top", true},
        {form->N4, "N4", "-", false},
        {form->Note1, "Note1", "Not&e", true},
        {form->List1, "List1", "Li&st", true},
        {form->Message1, "Message1", "&Message", true},
        {form->N3, "N3", "-", false},
        {form->SetNoteBkgColor1, "SetNoteBkgColor1", "Set note &background color...", false},
        {form->SetListBkgColor1, "SetListBkgColor1", "Set &list background color...", false},
        {form->SetTextBkgColor1, "SetTextBkgColor1", "Set &text background color...", false},
        {form->N1, "N1", "-", false},
        {form->SetNoteFont1, "SetNoteFont1", "Set note &font...", false},
        {form->SetListFont1, "SetListFont1", "Set list f&ont...", false},
        {form->SetTextFont1, "SetTextFont1", "Set text fo&nt...", false},
        {form->SetQuotesColor1, "SetQuotesColor1", "Set &quotes color...", false},
        {form->N2, "N2", "-", false},
        {form->Language1->menuAction(), "Language1", "L&anguage", false},
    };
    const QList<QAction*> actions = form->PopupMenu1->actions();
    // Must be an ASSERT: the loop indexes both the menu and the table up to 15.
    ASSERT_EQ(actions.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const Item& item = items[i];
        SCOPED_TRACE(item.name);
        EXPECT_EQ(actions[i], item.action) << "item " << i + 1;
        // The view compares the characters; comparing the two char pointers with == would compare
        // addresses.
        const bool separator = QByteArrayView(item.caption) == "-";
        EXPECT_EQ(item.action->isSeparator(), separator);
        if (!separator) {
            EXPECT_EQ(item.action->text(), QString::fromLatin1(item.caption));
        }
        EXPECT_EQ(item.action->isCheckable(), item.checkMark);
        EXPECT_EQ(item.action->isChecked(), item.checkMark) << "all four checked at creation";
    }
    EXPECT_EQ(form->Language1->objectName(), QStringLiteral("Language1"));
    // The window has not been shown and the fixture writes no language file, so the submenu has no
    // entries yet.
    EXPECT_TRUE(form->Language1->actions().isEmpty());
}

TEST_F(FormLayoutTest, HiddenPanesGiveUpTheirRoomAndReturnInOrder) {
    showForm();
    form->Note1->setChecked(false);
    form->ShowPanesAsChecked();
    EXPECT_FALSE(form->Panel1->isVisible());
    // The 41 px of Panel1 leave the column, so everything below moves up by that much: Splitter1
    // from 41 to 0 and the list from 44 to 3.
    EXPECT_EQ(form->Splitter1->y(), 0) << "Splitter1 moves to the top edge";
    EXPECT_EQ(form->ListView1->y(), 3) << "with the list right below it";

    form->List1->setChecked(false);
    form->Message1->setChecked(false);
    form->ShowPanesAsChecked();
    EXPECT_FALSE(form->ListView1->isVisible());
    EXPECT_FALSE(form->Memo1->isVisible());
    // The menu has one item for the message, yet both memos must go: a backdrop left visible would
    // still fill that room.
    EXPECT_FALSE(form->Memo2->isVisible());
    EXPECT_EQ(form->Splitter1->geometry(), QRect(0, 0, form->width(), 3)) << "only the splitters stay";
    EXPECT_EQ(form->Splitter2->geometry(), QRect(0, 3, form->width(), 3));

    // All three marks are set before the single call, so the panes come back together and their
    // order has to come from the layout, not from the order of calls.
    for (QAction* item : {form->Note1, form->List1, form->Message1})
        item->setChecked(true);
    form->ShowPanesAsChecked();
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, form->width(), 41)) << "back above Splitter1";
    EXPECT_EQ(form->Splitter1->y(), 41);
    // The list has its 98 px again, so its height survived being hidden.
    EXPECT_EQ(form->ListView1->geometry(), QRect(0, 44, form->width(), 98));
    EXPECT_EQ(form->Memo1->y(), 145);
    EXPECT_TRUE(form->Memo2->isVisible());
}

TEST_F(FormLayoutTest, SplittersKeepThirtyPixelsAboveAndBelow) {
    showForm();
    // Grabs the middle row of the 3 px splitter and adds the same offset to the target, so the
    // pointer travels exactly dy.
    const auto drag = [](platform::Splitter& splitter, int dy) {
        QTest::mousePress(&splitter, Qt::LeftButton, {}, QPoint(20, 1));
        QTest::mouseMove(&splitter, QPoint(20, 1 + dy));
        QTest::mouseRelease(&splitter, Qt::LeftButton, {}, QPoint(20, 1 + dy));
    };
    // 2000 px is far more than the window's height of 434, so the limit ends the drag and not the
    // pointer.
    drag(*form->Splitter2, 2000);
    EXPECT_EQ(form->Memo1->height(), 30) << "30 px left for the message pane";
    drag(*form->Splitter1, -2000);
    EXPECT_EQ(form->Panel1->height(), 30) << "the note pane no lower than 30 px";
    // Panel1 shrank from 41 to 30 and gave up 11 px. The list moved up without growing, so the
    // message pane gained them: 30 + 11 = 41.
    EXPECT_EQ(form->Memo1->height(), 41) << "the list kept its height";
}

TEST_F(FormLayoutTest, StackingFollowsTheCheckMark) {
    showForm();
    form->AlwaysOnTop1->setChecked(false);
    form->StackAsChecked();
    EXPECT_FALSE(form->StaysOnTop());
    // Qt hides a window when setWindowFlags() changes its flags, so visibility is checked after
    // the switch in both directions.
    EXPECT_TRUE(form->isVisible()) << "the window stays shown";
    form->AlwaysOnTop1->setChecked(true);
    form->StackAsChecked();
    EXPECT_TRUE(form->StaysOnTop());
    EXPECT_TRUE(form->isVisible());
    // The two switches must not move or resize the window either.
    EXPECT_EQ(form->Bounds(), QRect(255, 208, 597, 434));
}

TEST_F(FormLayoutTest, RightClickOnEveryPaneOpensPopupMenu1) {
    showForm();
    form->Panel1->setText(QStringLiteral("1 new e-mail(s) arrived!"));
    form->Memo1->setPlainText(QStringLiteral("some text"));
    struct Case {
        const char* what;
        // The list and the memos are scroll areas, which take mouse input on their viewport, so
        // the cases name the viewport where the content is meant.
        std::function<QWidget*()> target;
        bool hideMemo1 = false;
    };
    const Case cases[] = {
        {"note pane", [&] { return static_cast<QWidget*>(form->Panel1); }},
        {"upper splitter", [&] { return static_cast<QWidget*>(form->Splitter1); }},
        {"list rows", [&] { return form->ListView1->viewport(); }},
        {"list header", [&] { return static_cast<QWidget*>(form->ListView1->header()); }},
        {"lower splitter", [&] { return static_cast<QWidget*>(form->Splitter2); }},
        {"message pane", [&] { return form->Memo1->viewport(); }},
        {"message pane scroll bar", [&] { return static_cast<QWidget*>(form->Memo1->verticalScrollBar()); }},
        {"backdrop", [&] { return form->Memo2->viewport(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Memo1 covers the backdrop completely and would take its click, so it is hidden for that
        // case and shown for the others.
        form->Memo1->setVisible(!c.hideMemo1);
        QWidget* target = c.target();
        ASSERT_TRUE(target->isVisible());
        const QPoint at = target->mapTo(form.get(), target->rect().center());
        // Sent to the window, not to the pane, so Qt finds the widget under the point and passes
        // the event on as for a real click.
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
        EXPECT_TRUE(form->PopupMenu1->isVisible());
        // An open popup would catch the next click, and its visibility would let the next case
        // pass without a menu of its own.
        form->PopupMenu1->hide();
    }
}

TEST_F(FormLayoutTest, EscapeClosesTheWindowWhateverHasTheFocus) {
    struct Case {
        const char* what;
        std::function<QWidget*()> focus;
    };
    const Case cases[] = {
        {"list", [&] { return static_cast<QWidget*>(form->ListView1); }},
        {"message pane", [&] { return static_cast<QWidget*>(form->Memo1); }},
        {"nothing", [] { return static_cast<QWidget*>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed in each round, because the Escape of the round before closed the window.
        showForm();
        if (QWidget* focus = c.focus())
            focus->setFocus();
        else if (form->focusWidget())
            form->focusWidget()->clearFocus();
        // A new spy for each case, so the count of 1 below belongs to this Escape alone.
        QSignalSpy closed(form.get(), &TForm1::Closed);
        QTest::keyClick(form->windowHandle(), Qt::Key_A);
        EXPECT_TRUE(form->isVisible()) << "other keys go on";
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(closed.count(), 1);
    }
    // An a is typed in each of the three cases, but Memo1 has the focus in one of them, so exactly
    // one letter arrives. It also shows that closing and showing again keeps the text.
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("a")) << "the typed key reached the memo";
}

} // namespace
