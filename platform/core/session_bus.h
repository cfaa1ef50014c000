#pragma once
// The desktop session's message bus for a window that a mail filter started: a filter's
// environment names no bus, yet assistive technology listens on the one the user's session
// placed in the user's runtime folder. Never fails: no bus found leaves the environment as it is.
#include <optional>
#include <string>

namespace platform {

// The folder that holds each user's runtime folder, named by the user's number.
inline constexpr const char* RunUserFolder = "/run/user";

// The session bus's socket: $XDG_RUNTIME_DIR/bus, else <runUserFolder>/<uid>/bus, the first of
// them that is a socket belonging to this user; nullopt when neither is.
std::optional<std::string> DesktopSessionBusSocket(const std::string& runUserFolder);

// "unix:path=<socket>"; nullopt for a path with a byte that an address could only hold escaped.
std::optional<std::string> BusAddressOfSocket(const std::string& socket);

// Where DBUS_SESSION_BUS_ADDRESS is unset or empty, sets it to the desktop session's bus when
// there is one.
void UseDesktopSessionBus(const std::string& runUserFolder);

} // namespace platform
