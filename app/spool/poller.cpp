// The new-mail poll of the display instance: Timer1 ticks every 500 ms, and each tick lists the
// messages that the spool got since the last one.
#include "app/spool/poller.h"

#include "app/pvx_u1.h"
#include "app/spool/message_headers.h"
#include "app/spool/note_text.h"
#include "app/spool/spool_files.h"
#include "app/spool/spool_lock.h"
#include "platform/codepage.h"
#include "platform/font_record.h"
#include "platform/handler_guard.h"
#include "platform/panel.h"
#include "platform/report_list.h"
#include "platform/system_text.h"

#include <QTimer>

void TForm1::Timer1Timer(QObject*) {
    // Stopped for the whole poll, so no second poll starts while this one waits for the spool
    // lock or shows an error; the lock is released before the error dialog opens.
    Timer1->stop();
    platform::Guarded([this] { pollSpool(); });
    if (!closeStarted_) Timer1->start();
}

void TForm1::pollSpool() {
    const std::string& folder = Folder();
    SpoolLock lock = TakeSpoolLock(folder);
    MessageCount = 0;
    MessageCount = ReadCounter(folder);
    // The decoded bytes are shown in the list font's character set.
    const platform::CodePage listCodePage(platform::FontRecordOf(*ListView1).charset);
    if (MessageCount <= LastShownNumber) return;
    // A number counts as handled once it is read, so that a file that cannot be read is reported
    // once and the rows listed before it are never listed twice. Numbers without a file are
    // handled without a look.
    for (const std::int32_t n : SpooledMessageNumbers(folder, LastShownNumber + 1, MessageCount)) {
        LastShownNumber = n;
        const std::optional<MessageHeaders> headers = ReadSpooledMessageHeaders(folder, n);
        if (!headers) continue;
        addMessageRow(n, *headers, listCodePage);
        Panel1->setText(platform::SystemText(NoteText(NoteTemplate, n)));
    }
    LastShownNumber = MessageCount;
}

void TForm1::addMessageRow(std::int32_t number, const MessageHeaders& headers,
                           const platform::CodePage& codePage) {
    QTreeWidgetItem* row =
        ListView1->addRow({codePage.ToUnicode(headers.from), codePage.ToUnicode(headers.subject),
                           codePage.ToUnicode(headers.to)},
                          headers.iconNumber);
    row->setData(0, MessageNumberRole, number);
}
