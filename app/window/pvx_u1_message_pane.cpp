// The message pane: Memo1, which shows the clicked message and paints every run from a ">" to
// the end of its line in the quotes color, over its backdrop Memo2, which never holds text.
#include "app/window/pvx_u1.h"

#include "colmemo/widget/color_memo.h"
#include "platform/widgets/top_stack_layout.h"
#include "platform/widgets/widget_color.h"

namespace {

// The memo keeps its own background beside the widget's: its colored runs are filled with it.
void setMemoColor(TColorMemo& memo, TColor color) {
    platform::SetWidgetColor(memo, color);
    memo.SetColor(color);
}

} // namespace

void TForm1::SetMessagePaneColor(TColor color) {
    setMemoColor(*Memo1, color);
    setMemoColor(*Memo2, color);
}

void TForm1::SetMailReadingSetting(std::optional<MailReading> reading) {
    mailReading_ = reading;
    // Decoded mail is Unicode: the font's character set picks no code page for it.
    Memo1->SetEncoding(ReadsMail() == MailReading::Mime ? TextEncoding::Utf8 : TextEncoding::FontCharset);
}

void TForm1::createMessagePane() {
    Memo2 = new TColorMemo(this);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMemoColor(*Memo2, clWhite);
    // It only fills the area while Memo1 is hidden; keys typed into it would never be seen.
    Memo2->setFocusPolicy(Qt::NoFocus);
    // It never holds text: no paste by the middle button, no drop.
    Memo2->setReadOnly(true);
    stack_->addFillPane(Memo2);

    Memo1 = new TColorMemo(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMemoColor(*Memo1, clWindow);
    // The quote rule; its DefKeyColor is the quotes color that the settings and the quotes color
    // command write.
    TColorRule& quotes = Memo1->ColorRules().Add();
    quotes.SetKeyLineEndLst({">"});
    quotes.KeyDrawingType = dtBeginLineEnd;
    // Filled whole, it hides what lies beneath: showing it after a load repaints neither the
    // backdrop nor the window under it.
    Memo1->setAutoFillBackground(true);
    stack_->addFillPane(Memo1);
    Memo1->raise();
}
