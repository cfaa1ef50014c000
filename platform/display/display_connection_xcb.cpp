#include "platform/display/display_connection.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

const char* connectionError(int code) {
    switch (code) {
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return "an extension is not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "request too long";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "the display name is malformed";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "no such screen";
    default:
        return nullptr;
    }
}

// A refused connection is most often a missing X cookie: a filter's run does not inherit the
// session's XAUTHORITY, and some sessions keep the cookie elsewhere than ~/.Xauthority.
std::string refusedConnection() {
    const char* authority = std::getenv("XAUTHORITY");
    const char* home = std::getenv("HOME");
    std::string cookie =
        authority && *authority ? authority : std::string(home ? home : "~") + "/.Xauthority";
    return "the X server does not answer or refuses the connection (X cookie looked for in " + cookie +
           "; set XAUTHORITY where the session keeps it)";
}

std::atomic<bool> armed{false};
// Set and run on the user-interface thread only, which is where the toolkit calls exit().
std::function<void()> lastWorkOnExit;

void endAtOnceWhenArmed() {
    if (!armed) return;
    armed = false;
    if (lastWorkOnExit) lastWorkOnExit();
    std::_Exit(1);
}

} // namespace

std::optional<std::string> DisplayProblem() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) {
        if (std::string(platform) != "xcb") return std::nullopt;
    } else {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return std::string("cannot open the X display: DISPLAY is unset");
    int screen = 0;
    xcb_connection_t* connection = ::xcb_connect(name, &screen);
    int error = ::xcb_connection_has_error(connection);
    // The connection does not check the screen that the name asks for; the toolkit would fail on
    // it later with a message that names no cause.
    if (error == 0 && screen >= ::xcb_setup_roots_length(::xcb_get_setup(connection)))
        error = XCB_CONN_CLOSED_INVALID_SCREEN;
    ::xcb_disconnect(connection);
    if (error == 0) return std::nullopt;
    const char* reason = connectionError(error);
    return "cannot open the X display \"" + std::string(name) +
           "\": " + (reason ? reason : refusedConnection());
}

EndAtOnceOnToolkitExit::EndAtOnceOnToolkitExit(std::function<void()> lastWork) {
    lastWorkOnExit = std::move(lastWork);
    // Handlers run in reverse order of registration: this one, registered once the toolkit is up,
    // runs before any of the toolkit's own.
    static const bool registered = std::atexit(endAtOnceWhenArmed) == 0;
    armed = registered;
}

EndAtOnceOnToolkitExit::~EndAtOnceOnToolkitExit() {
    armed = false;
    lastWorkOnExit = nullptr;
}

} // namespace platform
