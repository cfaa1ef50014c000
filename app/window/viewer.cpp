// The message viewer: a click on a row of ListView1 loads that message's body into the message
// pane Memo1 while it is hidden, and shows it scrolled to its first line.
#include "app/spool/message_body.h"
#include "app/spool/spool_lock.h"
#include "app/window/poller.h"
#include "app/window/pvx_u1.h"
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

} // namespace

void TForm1::connectViewer() {
    // Only a click on a row counts; one on the empty part of the list changes nothing.
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this] { platform::Guarded([this] { ListView1Click(ListView1); }); });
}

void TForm1::ListView1Click(QObject*) {
    const QTreeWidgetItem* row = firstSelectedRow(*ListView1);
    if (!row) return;
    // The row's own number: after a number without a message file, positions lag behind them.
    const std::int32_t number = row->data(0, MessageNumberRole).toInt();
    const std::uint64_t click = ++viewerClicks_;
    Memo1->hide();
    Memo1->Lines().Clear();

    SpoolLock lock = TakeSpoolLock(Folder());
    // A click while this one waited for the lock has loaded its own message already; that one,
    // the user's last choice, stays.
    if (click != viewerClicks_) return;
    const std::string body = SpooledMessageBody(Folder(), number);
    ReleaseSpoolLock(lock);

    // Set whole while hidden, so the pane is painted once, when it shows.
    Memo1->SetText(body);
    platform::ScrollToTop(*Memo1);
    if (Message1->isChecked()) Memo1->show();
}
