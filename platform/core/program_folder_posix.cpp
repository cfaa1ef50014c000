/*
 * Reads the /proc/self/exe link, doubling the buffer until the path fits.
 */
#include "platform/core/program_folder.h"

#include "platform/core/interrupted.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::string ExecutablePath() {
    std::string buf(PATH_MAX, '\0');
    for (;;) {
        const ssize_t n = Uninterrupted([&] { return ::readlink("/proc/self/exe", buf.data(), buf.size()); });
        if (n < 0) return {};
        // readlink cuts a long path without an error, so a full buffer may hold only part.
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

} // namespace platform
