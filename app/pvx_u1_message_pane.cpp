// The message pane: Memo1, which shows the clicked message and paints every run from a ">" to
// the end of its line in the quotes color, over its backdrop Memo2, which never holds text.
#include "app/pvx_u1.h"

#include "colmemo/color_memo.h"
#include "platform/top_stack_layout.h"
#include "platform/widget_color.h"

void TForm1::createMessagePane() {
    Memo2 = new TColorMemo(this);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platform::SetWidgetColor(*Memo2, clWhite);
    // It only fills the area while Memo1 is hidden; keys typed into it would never be seen.
    Memo2->setFocusPolicy(Qt::NoFocus);
    stack_->addFillPane(Memo2);

    Memo1 = new TColorMemo(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::SetWidgetColor(*Memo1, clWindow);
    // The quote rule; its DefKeyColor is the quotes color that the settings and the quotes color
    // command write.
    TColorRule& quotes = Memo1->ColorRules().Add();
    quotes.SetKeyLineEndLst({">"});
    quotes.KeyDrawingType = dtBeginLineEnd;
    stack_->addFillPane(Memo1);
    Memo1->raise();
}
