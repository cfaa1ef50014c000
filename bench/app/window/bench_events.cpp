/*
 * Keeps the Qt event loop turning while a condition is polled, testing it first so that one
 * already true returns without handling any event.
 */
#include "bench/app/window/bench_events.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

void HandleEventsUntil(const std::function<bool()>& condition, const char* what, std::chrono::seconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            std::fprintf(stderr, "gave up waiting: %s\n", what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}
