/*
 * Signals reach the event loop through a non-blocking pipe. The handler writes the signal's number
 * as one byte, and the notifier on the read end takes one byte per activation and passes it to
 * onSignal_. Both pipe ends are process-wide, because a handler is given nothing but the number.
 */
#include "platform/widgets/session_end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP};
// The signal handler's only work: the signal's number into a pipe that the event loop watches.
int signalPipe[2] = {-1, -1};

void tellEventLoop(int number) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEndSignals::SessionEndSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(signalPipe[0], &byte, 1) == 1) onSignal_(static_cast<unsigned char>(byte));
    });
    // The handlers go in last, when the pipe they write to and its notifier exist.
    struct sigaction action {};
    action.sa_handler = tellEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : Signals)
        ::sigaction(number, &action, nullptr);
}

SessionEndSignals::~SessionEndSignals() {
    if (!notifier_) return;
    // The default actions come back before the pipe closes, so that tellEventLoop cannot write to
    // a closed descriptor.
    for (int number : Signals)
        std::signal(number, SIG_DFL);
    delete notifier_;
    for (int& fd : signalPipe) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace platform
