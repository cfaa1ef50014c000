#pragma once
// An X server of the test's own (Xvfb on a display it picks itself), optionally with openbox, and
// the few Xlib requests the random-use driver needs: windows of a process, fake input, pings.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

class XSession {
  public:
    // Starts Xvfb, and openbox when withWindowManager; throws std::runtime_error when either fails.
    explicit XSession(bool withWindowManager);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }
    bool alive() const;

    struct Frame {
        unsigned long window = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The viewable windows whose _NET_WM_PID is pid, with their bounds on the root window.
    // Override-redirect windows (menus, tool tips) are listed in popups, the others in windows.
    struct ProcessWindows {
        std::vector<Frame> windows;
        std::vector<Frame> popups;
    };
    ProcessWindows windowsOf(pid_t pid);

    // The window of pid whose title is title.
    std::optional<Frame> windowTitled(pid_t pid, const std::string& title);

    void moveTo(int x, int y);
    void button(unsigned button, bool press);
    void click(unsigned button, int count);
    void key(unsigned long keysym, bool press);
    // Presses and releases the key, with Shift where the keysym needs it.
    void tap(unsigned long keysym);
    // Sends the key to that window alone, wherever the keyboard is: an Escape meant for a menu
    // or a dialog must never reach the main window, which it would close.
    void sendKey(unsigned long window, unsigned long keysym);
    void focus(unsigned long window);
    void moveResize(unsigned long window, int x, int y, int width, int height);
    void sync();

    // Sends _NET_WM_PING to the window; true when its client answered within the time.
    bool ping(unsigned long window, int milliseconds);

    // The keysym's name, for the event log.
    static std::string keyName(unsigned long keysym);

  private:
    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    std::string name_;
    _XDisplay* display_ = nullptr;
};
