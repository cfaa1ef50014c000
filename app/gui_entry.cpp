#include "app/gui_entry.h"

#include "app/pvx_u1.h"
#include "platform/process_messages.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// Handles what is pending, waiting up to about 1 ms for something to come, so that a wait keeps
// the window responsive without burning a core.
void pumpMessages() {
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(1);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int plovixRunWindow(int argc, char** argv,
                                                                      const StartupState& state) {
    // A delivering run that found another display instance has nothing to show.
    if (!state.args.empty() && !state.displayInstance && !state.handOffError) return 0;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plovix!"));
    platform::SetMessagePump(pumpMessages);

    int status = 0;
    {
        TForm1 form(state);
        Form1 = &form;
        QObject::connect(&form, &TForm1::Closed, &application, &QCoreApplication::quit);
        form.show();
        status = QApplication::exec();
        Form1 = nullptr;
    }
    platform::SetMessagePump(nullptr);
    return status;
}
