/*
 * Runs one TForm1 under a QApplication, with the toolkit's message pump set for as long as the
 * form exists.
 */
#include "app/gui_entry.h"

#include "app/pvx_u1.h"
#include "platform/process_messages.h"
#include "platform/toolkit_messages.h"

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int plovixRunWindow(int argc, char** argv,
                                                                      const StartupState& state) {
    // A delivering run that found another display instance has nothing to show.
    if (!state.args.empty() && !state.displayInstance && !state.handOffError) return 0;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plovix!"));
    platform::SetMessagePump(platform::HandleToolkitMessages);

    int status = 0;
    {
        // The inner block ends the form's life while the pump is still set and the application
        // still exists; both must outlast it.
        TForm1 form(state);
        QObject::connect(&form, &TForm1::Closed, &application, &QCoreApplication::quit);
        form.show();
        status = QApplication::exec();
    }
    platform::SetMessagePump(nullptr);
    return status;
}
