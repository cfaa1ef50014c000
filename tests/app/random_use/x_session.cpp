/*
 * Drives programs under test through a private X server. The constructor starts the server,
 * connects to it and optionally starts openbox; the input, focus and ping methods then share that
 * one connection and work only while it is open. windowsOf walks the server's window tree to find
 * a process's windows, and the handles it returns can be passed to sendKey, focus, moveResize and
 * ping. Input requests are flushed at once but not awaited, so a caller that needs them processed
 * by the server calls sync afterwards.
 */
#include "tests/app/random_use/x_session.h"

#include "tests/platform/x_server.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives nullopt when the property is missing, has another type or does not hold exactly one value.
// Xlib hands 32-bit items over as an array of long, even where long has 64 bits, hence the cast.
std::optional<long> cardinalProperty(::Display* display, ::Window window, ::Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> value;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        value = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return value;
}

// The length of 256 counts 32-bit units, so a title is read up to 1024 bytes. A window without a
// UTF-8 _NET_WM_NAME gives an empty title.
std::string titleOf(::Display* display, ::Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return title;
}

// X errors of windows that went away between listing and asking are expected here.
int ignoreErrors(::Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XSession::XSession(bool withWindowManager) {
    name_ = StartXvfb(xvfb_);
    // The destructor does not run when a constructor throws, so each failure path here stops what
    // was already started.
    if (name_.empty()) {
        StopProgram(xvfb_);
        throw std::runtime_error("Xvfb did not start");
    }
    // The server may not accept connections yet, so opening is tried up to 500 times with 10 ms
    // between, about 5 seconds of waiting.
    for (int i = 0; i < 500 && !display_; ++i) {
        display_ = XOpenDisplay(name_.c_str());
        if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!display_) {
        StopProgram(xvfb_);
        throw std::runtime_error("cannot open " + name_);
    }
    // Xlib's default handler ends the process on an X error. The handler is process-wide, not tied
    // to this display.
    XSetErrorHandler(ignoreErrors);
    // Pings come back to the root window, with either mask.
    XSelectInput(display_, DefaultRootWindow(display_), StructureNotifyMask | SubstructureNotifyMask);
    // DISPLAY is set before openbox starts so that it can inherit it. It stays set in this process
    // afterwards.
    if (withWindowManager) {
        ::setenv("DISPLAY", name_.c_str(), 1);
        openbox_ = StartOpenbox();
        if (openbox_ < 0) {
            XCloseDisplay(display_);
            StopProgram(xvfb_);
            throw std::runtime_error("openbox did not start");
        }
    }
}

// Clients go before the server: first this connection, then openbox, and Xvfb last.
XSession::~XSession() {
    if (display_) XCloseDisplay(display_);
    StopProgram(openbox_);
    StopProgram(xvfb_);
}

// waitpid with WNOHANG gives 0 only while the child still runs. The first call after its exit
// reaps it, and later calls fail with -1, so the answer stays false.
bool XSession::alive() const {
    return xvfb_ > 0 && ::waitpid(xvfb_, nullptr, WNOHANG) == 0;
}

// Searches the whole tree, not just the root's children, because a window manager puts client
// windows inside its own frames.
XSession::ProcessWindows XSession::windowsOf(pid_t pid) {
    ProcessWindows found;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    const ::Window root = DefaultRootWindow(display_);
    std::vector<::Window> pending{root};
    while (!pending.empty()) {
        const ::Window window = pending.back();
        pending.pop_back();
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // A window destroyed since it was listed fails here and is skipped.
        if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) continue;
        for (unsigned i = 0; i < count; ++i)
            pending.push_back(children[i]);
        if (children) XFree(children);
        // Children are queued before this test, so a window of another process is left out but its
        // descendants are still searched. A missing _NET_WM_PID compares unequal to any pid.
        if (window == root || cardinalProperty(display_, window, pidAtom) != pid) continue;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
            continue;
        Frame frame{window, 0, 0, attributes.width, attributes.height};
        ::Window child = 0;
        // Attributes give a position relative to the parent; translating the window's own 0,0
        // gives its place on the root.
        XTranslateCoordinates(display_, window, root, 0, 0, &frame.x, &frame.y, &child);
        (attributes.override_redirect ? found.popups : found.windows).push_back(frame);
    }
    return found;
}

std::optional<XSession::Frame> XSession::windowTitled(pid_t pid, const std::string& title) {
    for (const Frame& frame : windowsOf(pid).windows)
        if (titleOf(display_, frame.window) == title) return frame;
    return std::nullopt;
}

void XSession::moveTo(int x, int y) {
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XFlush(display_);
}

void XSession::button(unsigned button, bool press) {
    XTestFakeButtonEvent(display_, button, press ? True : False, CurrentTime);
    XFlush(display_);
}

void XSession::click(unsigned which, int count) {
    for (int i = 0; i < count; ++i) {
        button(which, true);
        button(which, false);
    }
}

void XSession::key(unsigned long keysym, bool press) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // Code 0 means that no key of the current mapping yields the keysym; nothing is sent then.
    if (code == 0) return;
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    XFlush(display_);
}

void XSession::tap(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) return;
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(display_, code, 1, &perCode);
    // Column 0 of the mapping is the plain symbol and column 1 the shifted one. For a key listing
    // a and A, tapping A finds syms[0] different and syms[1] equal, so Shift is held around the
    // key; tapping a needs none.
    const bool shifted = syms && perCode > 1 && syms[0] != keysym && syms[1] == keysym;
    if (syms) XFree(syms);
    if (shifted) key(XK_Shift_L, true);
    key(keysym, true);
    key(keysym, false);
    if (shifted) key(XK_Shift_L, false);
}

void XSession::sendKey(unsigned long window, unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) return;
    // The event goes straight to the window without touching the server's keyboard state. Its
    // modifier state stays zero.
    for (const int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display_;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.time = CurrentTime;
        event.xkey.keycode = code;
        event.xkey.same_screen = True;
        XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display_);
}

void XSession::focus(unsigned long window) {
    // Focusing a window that is not viewable is an X error, which ignoreErrors swallows, so the
    // focus then stays where it was.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XFlush(display_);
}

void XSession::moveResize(unsigned long window, int x, int y, int width, int height) {
    XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display_);
}

void XSession::sync() {
    // Waits until the server has handled all earlier requests. False keeps queued events instead
    // of discarding them.
    XSync(display_, False);
}

std::string XSession::keyName(unsigned long keysym) {
    const char* name = XKeysymToString(keysym);
    // A keysym without a name is given as its decimal number.
    return name ? name : std::to_string(keysym);
}

bool XSession::ping(unsigned long window, int milliseconds) {
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(display_, "_NET_WM_PING", False);
    // A fresh stamp for each ping keeps a late answer from counting for a newer one: if 1001 timed
    // out, its reply is passed over while 1002 is awaited.
    static long stamp = 1000;
    ++stamp;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(pingAtom);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    // With an empty event mask the message goes to the client that created the window. That client
    // answers by sending it on to the root window, where the constructor selected for it.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // XNextEvent would block on an empty queue, past the deadline, so XPending is asked first.
        // Events other than the awaited reply are dropped here.
        while (XPending(display_)) {
            XEvent reply{};
            XNextEvent(display_, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                static_cast<Atom>(reply.xclient.data.l[0]) == pingAtom && reply.xclient.data.l[1] == stamp)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
