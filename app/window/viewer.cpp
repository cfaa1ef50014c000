// The message viewer: a click on a row of ListView1 loads that message's body into the message
// pane Memo1 while it is hidden, and shows it scrolled to its first line.
#include "app/mime/body_text.h"
#include "app/mime/utf8_text.h"
#include "app/spool/message_body.h"
#include "app/spool/spool_lock.h"
#include "app/window/poller.h"
#include "app/window/pvx_u1.h"
#include "platform/codepage/codepage.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/page_scroll.h"
#include "platform/widgets/report_list.h"

#include <QAction>

namespace {

// The first selected row in the list's order; nullptr when none is selected.
const QTreeWidgetItem* firstSelectedRow(const QTreeWidget& list) {
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* row = list.topLevelItem(i); row->isSelected()) return row;
    return nullptr;
}

// The text that the message pane shows of mail read as MIME, UTF-8. Bytes that GMime finds no
// message in show their lines as without MIME reading, read in fallbackCharset.
std::string decodedBody(const SpooledMessage& mail, const std::string& fallbackCharset) {
    const mime::MessageEnd end = mail.whole ? mime::MessageEnd::Whole : mime::MessageEnd::CutShort;
    if (std::optional<std::string> text = mime::DisplayableBodyText(mail.bytes, fallbackCharset, end))
        return *text;
    return mime::GuessedToUtf8(MailBodyLines(mail.bytes), fallbackCharset);
}

} // namespace

void TForm1::connectViewer() {
    // A click on a row and the keys that select one alike; a click on the empty part of the list
    // changes nothing.
    connect(ListView1, &platform::ReportList::rowChosen, this,
            [this] { platform::Guarded([this] { ListView1Click(ListView1); }); });
}

void TForm1::ListView1Click(QObject*) {
    const QTreeWidgetItem* row = firstSelectedRow(*ListView1);
    if (!row) return;
    // The row's own number: after a number without a message file, positions lag behind them.
    const std::int32_t number = row->data(0, MessageNumberRole).toInt();
    const std::uint64_t click = ++viewerClicks_;
    std::string body;
    try {
        std::optional<SpoolLock> lock = TryTakeSpoolLock(Folder());
        if (!lock) {
            // Events are handled while the lock is waited for: the backdrop stands in meanwhile.
            hideMessagePane();
            lock = TakeSpoolLock(Folder());
            // A click while this one waited has loaded its own message already; that one, the
            // user's last choice, stays.
            if (click != viewerClicks_) return;
        }
        std::optional<SpooledMessage> mail;
        if (ReadsMail() == MailReading::Mime)
            mail = ReadSpooledMessage(Folder(), number);
        else
            body = SpooledMessageBody(Folder(), number);
        ReleaseSpoolLock(*lock);
        // Decoded after the lock, which holds up every delivery while it is held.
        if (mail) body = decodedBody(*mail, platform::CodePageNameInUse(Memo1->FontCharset()));
    } catch (...) {
        // A message that cannot be read leaves no other one on show.
        hideMessagePane();
        throw;
    }
    // Set whole before the next paint, so the pane is painted once, with the new text; a pane
    // that stayed on show repaints only itself, not the window around it.
    Memo1->SetText(body);
    platform::ScrollToTop(*Memo1);
    if (Message1->isChecked()) Memo1->show();
}

void TForm1::hideMessagePane() {
    Memo1->hide();
    Memo1->Lines().Clear();
}
