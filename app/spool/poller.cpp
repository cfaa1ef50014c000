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
#include "platform/program_folder.h"
#include "platform/report_list.h"
#include "platform/system_text.h"

#include <QTimer>

void TForm1::Timer1Timer(QObject*) {
    // Stopped for the whole poll, so no second poll starts while this one waits for the spool
    // lock or shows an error; the lock is released before the error dialog opens.
    Timer1->stop();
    platform::Guarded([this] { pollSpool(); });
    Timer1->start();
}

void TForm1::pollSpool() {
    const std::string folder = platform::ProgramFolder();
    SpoolLock lock = TakeSpoolLock(folder);
    MessageCount = 0;
    MessageCount = ReadCounter(folder);
    // The decoded bytes are shown in the list font's character set.
    const platform::CodePage listCodePage(platform::FontRecordOf(*ListView1).charset);
    // A number counts as handled once it is read, so that a file that cannot be read is reported
    // once and the rows listed before it are never listed twice.
    for (std::int64_t n = std::int64_t{LastShownNumber} + 1; n <= MessageCount; ++n) {
        LastShownNumber = static_cast<std::int32_t>(n);
        const std::optional<MessageHeaders> headers = ReadSpooledMessageHeaders(folder, LastShownNumber);
        if (!headers) continue;
        addMessageRow(LastShownNumber, *headers, listCodePage);
        Panel1->setText(platform::SystemText(NoteText(NoteTemplate, LastShownNumber)));
    }
}

void TForm1::addMessageRow(std::int32_t number, const MessageHeaders& headers,
                           const platform::CodePage& codePage) {
    QTreeWidgetItem* row =
        ListView1->addRow({codePage.ToUnicode(headers.from), codePage.ToUnicode(headers.subject),
                           codePage.ToUnicode(headers.to)},
                          headers.iconNumber);
    row->setData(0, MessageNumberRole, number);
}
