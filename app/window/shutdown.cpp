// The close of the window: the spool emptied, the settings saved, and the instance mutex given
// up last, so that a new display instance never reads settings that are still being written.
#include "app/settings/settings_lines.h"
#include "app/spool/spool_cleanup.h"
#include "app/window/pvx_u1.h"
#include "app/window/settings_file.h"
#include "platform/core/busy_wait.h"
#include "platform/widgets/input_pause.h"

#include <QTimer>

void TForm1::FormClose(QObject*) {
    if (!FormReady) return;
    // For good: after a failed close the window stays open without polling.
    closeStarted_ = true;
    Timer1->stop();
    // The waits below handle window messages; a click must not start a handler that waits for
    // the spool lock that this one holds.
    const platform::UserInputPause pause;
    EmptySpool(Folder(), MessageCount);
    const std::string settings = SettingsFilePath(Folder());
    platform::WaitWhileFileIsBusy(settings);
    WriteSettings(*this);
    platform::WaitWhileFileIsBusy(settings);
    startup_.closeInstanceMutex();
}
