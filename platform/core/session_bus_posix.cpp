/*
 * Fills in DBUS_SESSION_BUS_ADDRESS from a socket that belongs to the current user when the
 * variable is unset or empty. UseDesktopSessionBus looks for the socket, turns its path into an
 * address and stores that, leaving the environment alone as soon as one step yields nothing. Since
 * setenv changes state shared by the whole process, the call belongs before other threads read the
 * environment.
 */
#include "platform/core/session_bus.h"

#include "platform/core/interrupted.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool isOwnSocket(const std::string& path) {
    struct stat status {};
    // Someone else's socket could listen to everything the window tells its screen reader.
    return Uninterrupted([&] { return ::stat(path.c_str(), &status); }) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::getuid();
}

const char* nonEmpty(const char* value) {
    return value && *value ? value : nullptr;
}

} // namespace

std::optional<std::string> DesktopSessionBusSocket(const std::string& runUserFolder) {
    if (const char* runtime = nonEmpty(std::getenv("XDG_RUNTIME_DIR"))) {
        const std::string socket = std::string(runtime) + "/bus";
        // A runtime folder that is set but has no socket of this user falls through to the path
        // built from the user's number, such as /run/user/1000/bus.
        if (isOwnSocket(socket)) return socket;
    }
    const std::string socket = runUserFolder + "/" + std::to_string(::getuid()) + "/bus";
    if (isOwnSocket(socket)) return socket;
    return std::nullopt;
}

std::optional<std::string> BusAddressOfSocket(const std::string& socket) {
    // Bytes outside this set would need escapes in an address; runtime folders never hold them.
    static constexpr std::string_view plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_/.";
    // /run/user/1000/bus passes, while a path with a space or a comma gives nullopt.
    if (socket.empty() || socket.find_first_not_of(plain) != std::string::npos) return std::nullopt;
    return "unix:path=" + socket;
}

void UseDesktopSessionBus(const std::string& runUserFolder) {
    if (nonEmpty(std::getenv("DBUS_SESSION_BUS_ADDRESS"))) return;
    const std::optional<std::string> socket = DesktopSessionBusSocket(runUserFolder);
    if (!socket) return;
    if (const std::optional<std::string> address = BusAddressOfSocket(*socket))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
}

} // namespace platform
