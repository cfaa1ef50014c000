// The look kept at the end of a session: written as the close writes it, with nothing of the
// close's clean-up, and with a short bound, since the session will not wait for long.
#include "app/settings/settings_lines.h"
#include "app/window/pvx_u1.h"
#include "app/window/settings_file.h"
#include "platform/core/busy_wait.h"
#include "platform/core/inout_error.h"
#include "platform/core/process_messages.h"

#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

constexpr std::chrono::milliseconds SessionEndWaitLimit{500};

} // namespace

void TForm1::SaveAtSessionEnd() {
    // As the close: a start-up that an error interrupted writes nothing.
    if (!FormReady) return;
    Timer1->stop();
    // The display may be gone: the wait below must not hand anything to the toolkit.
    platform::SetMessagePump(nullptr);
    const std::string settings = SettingsFilePath(Folder());
    try {
        platform::WaitWhileFileIsBusy(settings, SessionEndWaitLimit);
        WriteSettings(*this);
    } catch (const platform::InOutError& error) {
        std::fprintf(stderr, "plovix: the window's look is not saved: %s\n", error.what());
    }
}
