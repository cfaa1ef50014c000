#include "app/window/gui_entry.h"

#include "app/window/pvx_u1.h"
#include "platform/core/detach.h"
#include "platform/core/process_messages.h"
#include "platform/display/display_connection.h"
#include "platform/widgets/activate_on_click.h"
#include "platform/widgets/session_end_signals.h"
#include "platform/widgets/toolkit_language.h"
#include "platform/widgets/toolkit_messages.h"
#include "platform/widgets/toolkit_settings.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Where the outcome of opening the display goes; nothing once told, or for standard error.
platform::Descriptor pendingReport;
std::function<void()> lockRelease;
bool displayOpened = false;
QtMessageHandler toolkitMessageHandler = nullptr;

void reportFailure(const std::string& problem) {
    if (lockRelease) lockRelease();
    if (pendingReport.isOpen())
        platform::SendReport(std::move(pendingReport), problem);
    else
        std::fprintf(stderr, "plovix: %s\n", problem.c_str());
}

void reportOpened() {
    if (pendingReport.isOpen()) platform::SendReport(std::move(pendingReport), "ok");
}

// The toolkit gives up with a fatal message when it cannot open its display after all (a
// platform that the probe does not know); the starter hears it instead of an abort.
void onToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && !displayOpened) {
        reportFailure(message.section(QLatin1Char('\n'), 0, 0).toStdString());
        std::_Exit(1);
    }
    if (toolkitMessageHandler) toolkitMessageHandler(type, context, message);
}

} // namespace

int RunWindow(int, char**, const StartupState& state, int reportFd, std::function<void()> giveUpLocks) {
    pendingReport = platform::Descriptor(reportFd);
    lockRelease = std::move(giveUpLocks);
    if (auto problem = platform::DisplayProblem()) {
        reportFailure(*problem);
        return 1;
    }
    toolkitMessageHandler = qInstallMessageHandler(onToolkitMessage);
    // The toolkit takes none of the window program's own arguments, and names the window's class
    // after the program that the user knows.
    char programName[] = "plovix";
    char* toolkitArgv[] = {programName, nullptr};
    int toolkitArgc = 1;
    platform::KeepToolkitSettingsIn(state.folder);
    QApplication application(toolkitArgc, toolkitArgv);
    displayOpened = true;
    lockRelease = nullptr;
    QApplication::setApplicationName(QStringLiteral("Plovix!"));
    // Until a language section names another, the toolkit speaks the system's language.
    platform::SetToolkitLanguage({});
    // Only closing Form1 ends the program, never the close of a dialog.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::SetMessagePump(platform::HandleToolkitMessages);

    int status = 0;
    {
        TForm1 form(state);
        QObject::connect(&form, &TForm1::Closed, &application, &QCoreApplication::quit);
        // The session's end keeps the window's look and the spool, and ends the process at once:
        // the close handler must not run. Set before the window shows, so that a logout as soon
        // as it is on the screen keeps the look too.
        const platform::SessionEndSignals endSignals([&form](int signal) {
            form.SaveAtSessionEnd();
            std::_Exit(128 + signal);
        });
        const platform::EndAtOnceOnToolkitExit displayLoss([&form] { form.SaveAtSessionEnd(); });
        // New mail never takes the keyboard; a window that the user asked for does.
        const bool activated = state.firstShow == FirstShow::Activated;
        if (!activated) form.setAttribute(Qt::WA_ShowWithoutActivating);
        platform::ActivateOnClick(form);
        form.show();
        // Without a window manager nobody else hands the keyboard to a window the user started.
        if (activated) form.activateWindow();
        reportOpened();
        status = QApplication::exec();
    }
    platform::SetMessagePump(nullptr);
    return status;
}
