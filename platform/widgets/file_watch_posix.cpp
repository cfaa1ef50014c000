#include "platform/core/interrupted.h"
#include "platform/widgets/file_watch.h"

#include <QSocketNotifier>

#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

FileChangeWatch::FileChangeWatch(const std::string& folder, std::string name, std::function<void()> changed,
                                 QObject* parent)
    : QObject(parent), name_(std::move(name)), changed_(std::move(changed)) {
    fd_ = Descriptor(Uninterrupted([&] { return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }));
    if (!fd_.isOpen()) return;
    // A file replaced by a rename arrives as IN_MOVED_TO; one rewritten in place as IN_CLOSE_WRITE.
    if (Uninterrupted([&] {
            return ::inotify_add_watch(fd_.get(), folder.empty() ? "/" : folder.c_str(),
                                       IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
        }) < 0) {
        fd_.close();
        return;
    }
    auto* notifier = new QSocketNotifier(fd_.get(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

FileChangeWatch::~FileChangeWatch() = default;

void FileChangeWatch::readEvents() {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool seen = false;
    for (;;) {
        const ssize_t n = Uninterrupted([&] { return ::read(fd_.get(), buffer, sizeof buffer); });
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name_ == event->name) seen = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // One call for a burst of events: a poll reads everything that is new at once.
    if (seen && enabled_) changed_();
}

} // namespace platform
