// The close of the window: the spool emptied, the settings saved, and the instance mutex given
// up last, so that a new display instance never reads settings that are still being written.
#include "app/settings/settings_lines.h"
#include "app/spool/slice_clock.h"
#include "app/spool/spool_cleanup.h"
#include "app/window/poller.h"
#include "app/window/pvx_u1.h"
#include "app/window/settings_file.h"
#include "platform/core/busy_wait.h"
#include "platform/widgets/input_pause.h"
#include "platform/widgets/report_list.h"

#include <QCoreApplication>
#include <QTimer>

#include <cerrno>

namespace {

// A big spool takes a while: the window paints and answers pings meanwhile, and takes no input,
// with the spool lock held to the end.
void answerWhileCleaningUp() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void TForm1::cleanUpSpool() {
    try {
        // After a counter that held no number the rows' numbers may name other messages: a close
        // that reads the counter again empties the spool, as a run without arguments does. A read
        // that failed says nothing of the numbers, and unlisted messages stay.
        if (startup_.args.empty() || counterDamaged_) {
            EmptySpool(Folder(), MessageCount, startup_.busyWaitLimit, answerWhileCleaningUp);
            return;
        }
        if (!listedAtClose_) {
            listedAtClose_.emplace();
            // The rows stand in number order.
            SliceClock slices(answerWhileCleaningUp);
            for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
                listedAtClose_->insert(listedAtClose_->end(),
                                       ListView1->topLevelItem(i)->data(0, MessageNumberRole).toInt());
                slices.tick();
            }
        }
        CloseSpool(Folder(), *listedAtClose_, LastShownNumber, MessageCount, startup_.busyWaitLimit,
                   answerWhileCleaningUp);
    } catch (const UnreadableCounter& error) {
        // Shown once; a counter that stays unreadable must not keep the user from closing the
        // window, which then leaves the spool as it is.
        if (counterErrorShown_) return;
        counterErrorShown_ = true;
        counterDamaged_ =
            error.code() == platform::InOutError::InvalidNumericFormat || error.code() == ERANGE;
        throw;
    }
}

void TForm1::FormClose(QObject*) {
    if (!FormReady) return;
    // For good: after a failed close the window stays open without polling.
    closeStarted_ = true;
    Timer1->stop();
    // The waits below handle window messages; a click must not start a handler that waits for
    // the spool lock that this one holds.
    const platform::UserInputPause pause;
    cleanUpSpool();
    const std::string settings = SettingsFilePath(Folder());
    platform::WaitWhileFileIsBusy(settings, startup_.busyWaitLimit);
    WriteSettings(*this);
    platform::WaitWhileFileIsBusy(settings, startup_.busyWaitLimit);
    startup_.closeInstanceMutex();
}
