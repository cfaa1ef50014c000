// The new-mail poll of the display instance: Timer1 ticks every 500 ms, and each tick lists the
// messages that the spool got since the last one.
#include "app/window/poller.h"

#include "app/mime/bidi_controls.h"
#include "app/spool/message_headers.h"
#include "app/spool/mime_message_headers.h"
#include "app/spool/note_text.h"
#include "app/spool/spool_files.h"
#include "app/spool/spool_listing.h"
#include "app/window/pvx_u1.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/system_text.h"
#include "platform/widgets/announcement.h"
#include "platform/widgets/file_watch.h"
#include "platform/widgets/first_expose.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"

#include <QTimer>

#include <algorithm>

namespace {

// A cell's text without the characters that reorder it: each cell reads in the order its
// characters are stored, and nothing in it reaches beyond it.
QString inStoredOrder(QString text) {
    text.removeIf([](QChar c) { return mime::IsBidiControl(c.unicode()); });
    return text;
}

void showCells(QTreeWidgetItem& row, const platform::CodePage& codePage) {
    for (int column = 0; column < row.columnCount(); ++column) {
        const QByteArray bytes = row.data(column, HeaderBytesRole).toByteArray();
        row.setText(column,
                    inStoredOrder(codePage.ToUnicode(std::string_view(bytes.constData(), bytes.size()))));
    }
}

} // namespace

namespace {

// Changes of the counter that come closer together than this share one poll: a burst of
// deliveries meets a handful of polls, not one each.
constexpr int QuietBeforePollMs = 2;
// A poll asked for waits no longer than this, however long the burst goes on.
constexpr int LongestPollWaitMs = 20;
// A poll of many new messages lists them in slices of this much, with the window's events (its
// paint, a ping, Escape) handled between them; a slice fills at least a screenful of rows.
const ListingSlice PollSlice{2000, std::chrono::milliseconds(40), 64};

} // namespace

void TForm1::Timer1Timer(QObject*) {
    // Stopped for the whole poll, so no second poll starts while this one waits for the spool
    // lock; the lock is released before the error dialog opens, which leaves the polls going on.
    Timer1->stop();
    listingUnfinished_ = false;
    pollGuard_.run([this] { pollSpool(); });
    if (closeStarted_) return;
    Timer1->start();
    watchChanges();
    // The next slice as soon as the events that wait are handled.
    if (listingUnfinished_) {
        askedPoll_->start(0);
    } else if (askedDuringPoll_) {
        askedDuringPoll_ = false;
        askForPoll();
    }
}

void TForm1::watchCounterFile() {
    auto* watch = new platform::FileChangeWatch(
        Folder(), std::string(CounterFileName), [this] { askForPoll(); }, this);
    watch->setEnabled(false);
    // The first poll as soon as the window is on the screen, not at the first tick. Not before: a
    // poll while a window manager still maps the window kept it from activating the window when
    // asked to.
    platform::CallWhenFirstExposed(*this, [this] {
        if (Timer1->isActive()) Timer1Timer(Timer1);
    });
}

void TForm1::watchChanges() {
    if (auto* watch = findChild<platform::FileChangeWatch*>()) watch->setEnabled(true);
}

void TForm1::askForPoll() {
    if (!askedPoll_->isActive()) {
        pollAskedAt_.start();
        askedPoll_->start(QuietBeforePollMs);
        return;
    }
    // Still waiting: the quiet starts again, up to the bound.
    const qint64 left = LongestPollWaitMs - pollAskedAt_.elapsed();
    askedPoll_->start(static_cast<int>(std::clamp<qint64>(left, 0, QuietBeforePollMs)));
}

void TForm1::runAskedPoll() {
    if (closeStarted_) return;
    // Timer1 stands still while a poll runs (waiting for the spool lock): this one follows it.
    if (!Timer1->isActive()) {
        askedDuringPoll_ = true;
        return;
    }
    Timer1Timer(Timer1);
}

platform::CodePage TForm1::rowCodePage() const {
    // Decoded mail is Unicode: the list font's character set picks no code page for it.
    if (ReadsMail() == MailReading::Mime) return platform::CodePage(std::string("UTF-8"));
    return platform::CodePage(platform::FontRecordOf(*ListView1).charset);
}

void TForm1::pollSpool() {
    // The decoded bytes are shown in the list font's character set; MIME text is UTF-8, and its
    // bytes that were never encoded nor UTF-8 are read in that character set.
    const platform::CodePage listCodePage = rowCodePage();
    HeaderScan scan = ReadMessageHeaders;
    if (ReadsMail() == MailReading::Mime)
        scan = [fallbackCharset = platform::CodePage(platform::FontRecordOf(*ListView1).charset).Name()](
                   platform::TextReader& message) {
            return ReadMimeMessageHeaders(message, fallbackCharset);
        };
    bool listed = false;
    const Listing listing = ListNewMessages(
        Folder(), {MessageCount, LastShownNumber},
        [&](std::int32_t number, const MessageHeaders& headers) {
            addMessageRow(number, headers, listCodePage);
            Panel1->setText(platform::SystemText(NoteText(NoteTemplate, number)));
            listed = true;
        },
        [this] { forgetListedMessages(); }, PollSlice, scan);
    listingUnfinished_ = listing == Listing::MoreToList;
    // Once per poll, with the note's last text: a screen reader would cut each row's off anyway.
    if (listed) mailNews_->announce(Panel1->text());
}

void TForm1::forgetListedMessages() {
    ListView1->clear();
    Panel1->setText(QString());
}

void TForm1::addMessageRow(std::int32_t number, const MessageHeaders& headers,
                           const platform::CodePage& codePage) {
    QTreeWidgetItem* row = ListView1->addRow({QString(), QString(), QString()}, headers.iconNumber);
    row->setData(0, MessageNumberRole, number);
    const std::string* cells[] = {&headers.from, &headers.subject, &headers.to};
    for (int column = 0; column < 3; ++column)
        row->setData(column, HeaderBytesRole, QByteArray::fromStdString(*cells[column]));
    showCells(*row, codePage);
}

void TForm1::showRowTexts() {
    const platform::CodePage codePage = rowCodePage();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        showCells(*ListView1->topLevelItem(i), codePage);
}
