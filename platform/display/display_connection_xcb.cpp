#include "platform/display/display_connection.h"

#include <atomic>
#include <cstdlib>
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
        return "the X server does not answer or refuses the connection";
    }
}

std::atomic<bool> armed{false};

void endAtOnceWhenArmed() {
    if (armed) std::_Exit(1);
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
    xcb_connection_t* connection = ::xcb_connect(name, nullptr);
    const int error = ::xcb_connection_has_error(connection);
    ::xcb_disconnect(connection);
    if (error == 0) return std::nullopt;
    return "cannot open the X display \"" + std::string(name) + "\": " + connectionError(error);
}

EndAtOnceOnToolkitExit::EndAtOnceOnToolkitExit() {
    // Handlers run in reverse order of registration: this one, registered once the toolkit is up,
    // runs before any of the toolkit's own.
    static const bool registered = std::atexit(endAtOnceWhenArmed) == 0;
    armed = registered;
}

EndAtOnceOnToolkitExit::~EndAtOnceOnToolkitExit() {
    armed = false;
}

} // namespace platform
