#include "platform/widgets/toolkit_messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

void HandleToolkitMessages() {
    // The timer is the message that comes at the latest; a sooner one ends the wait instead.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(1);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace platform
