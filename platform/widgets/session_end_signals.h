#pragma once
// SIGTERM and SIGHUP, the end of a session as a process hears of it, turned into a call on the
// user-interface thread: while a guard exists, such a signal runs onSignal from the event loop, or
// from a wait that handles window messages, instead of ending the process at once. Never fails:
// where no pipe can be made, the signals keep ending the process as before.
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace platform {

class SessionEndSignals : public QObject {
  public:
    // onSignal gets the signal's number.
    explicit SessionEndSignals(std::function<void(int)> onSignal);
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

  private:
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
