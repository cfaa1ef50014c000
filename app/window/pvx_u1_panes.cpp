/*
 * Creates the window's panes from top to bottom with their starting looks, and later shows or
 * hides them by the menu's check marks. The order in which panes join the layout is their order on
 * the screen, with the message pane filling what remains. Showing by check marks needs both the
 * panes and the popup menu to exist.
 */
#include "app/window/pane_height.h"
#include "app/window/pvx_u1.h"

#include "platform/widgets/font_record.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/splitter.h"
#include "platform/widgets/top_stack_layout.h"
#include "platform/widgets/widget_color.h"

#include <QScrollBar>

namespace {

// Only the starting font: the list font command replaces face, size, color and character set but
// keeps the bold weight.
platform::FontRecord listFont() {
    QFont font(QStringLiteral("Times New Roman"), 10, QFont::Bold);
    return {font, clWindowText, 238};
}

} // namespace

void TForm1::createPanes() {
    stack_ = new platform::TopStackLayout(this);

    Panel1 = new platform::Panel(this);
    platform::SetWidgetColor(*Panel1, clBtnFace);
    SetPaneHeight(*Panel1, 41);
    stack_->addTopPane(Panel1);

    // Takes the pane right above it, so that pane must be created first.
    Splitter1 = new platform::Splitter(this, *stack_, *Panel1);
    stack_->addTopPane(Splitter1);

    ListView1 = new platform::ReportList(this, ImageList1);
    platform::SetFontRecord(*ListView1, listFont());
    platform::SetWidgetColor(*ListView1, clWindow);
    ListView1->setCursor(Qt::PointingHandCursor);
    for (const char* caption : {"From:", "Subject:", "To:"})
        ListView1->addColumn(QString::fromLatin1(caption), 50);
    SetPaneHeight(*ListView1, 98);
    stack_->addTopPane(ListView1);

    Splitter2 = new platform::Splitter(this, *stack_, *ListView1);
    stack_->addTopPane(Splitter2);

    createMessagePane();

    // Names a screen reader's user can tell apart; the note pane's name is its text.
    ListView1->setAccessibleName(QStringLiteral("Message list"));
    Memo1->setAccessibleName(QStringLiteral("Message"));
    Memo2->setAccessibleName(QStringLiteral("Message backdrop"));
}

void TForm1::passContextMenusUp() {
    for (QAbstractScrollArea* pane :
         {static_cast<QAbstractScrollArea*>(ListView1), static_cast<QAbstractScrollArea*>(Memo1),
          static_cast<QAbstractScrollArea*>(Memo2)}) {
        // With this policy Qt passes the request on to the parent, up to the window's own handler.
        // The scroll bars need it too, as they have menus of their own.
        pane->setContextMenuPolicy(Qt::NoContextMenu);
        pane->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        pane->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

void TForm1::ShowPanesAsChecked() {
    Panel1->setVisible(Note1->isChecked());
    ListView1->setVisible(List1->isChecked());
    Memo1->setVisible(Message1->isChecked());
    // Follows the same mark as Memo1, so unchecking Message1 leaves no backdrop behind.
    Memo2->setVisible(Message1->isChecked());
    stack_->relayout();
}
