#!/usr/bin/python3
"""A day on the desktop with the real program: Xvfb with openbox, a private session bus and the
accessibility bus, another program's window (xev) active. A screen reader's view over AT-SPI
tells what the window lists.

- Mail delivered while no X server runs waits; at login `plovix --show-waiting` lists it without
  taking the keyboard; `--show` and `--show-waiting` leave a running window alone; neither draws a
  number.
- The look is kept at the end of a session: a window resized and sent SIGTERM, and one whose X
  server is killed, come back at the new size and place; the spool is kept and listed again.
- With an empty spool `--show-waiting` opens nothing and `--show` opens an activated empty list
  that then lists a delivery.
- A failing run's error box maps above the notifier that stays on top, without the keyboard.
- A settings file that another program holds open at the session's end is one line on standard
  error; the process ends all the same.

usage: session_test.py BIN-FOLDER SOURCE-FOLDER SCREENSHOT-FOLDER
       session_test.py --listed PID   (what the window of PID lists, over the session's bus)
       session_test.py --geometry PID (where the window of PID is, as it knows it, over the bus)
"""
import ast
import functools
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "window", "desktop"))
import desktop_session  # noqa: E402
from desktop_session import (Atspi, Desktop, WINDOW_TITLE, active_window, descendants, first_window,  # noqa: E402
                             plovix_application, window_named, xdotool)

# Each login's start-up and each window's first poll take long on a loaded machine.
wait_for = functools.partial(desktop_session.wait_for, timeout=60.0)


def log_in(desktop):
    """A login: an X server with openbox, the session bus with the accessibility bus, and xev, the
    window that has the keyboard before mail comes; gives xev's window."""
    desktop.start_xvfb("1280x1024x24")
    desktop.start_openbox()
    desktop.start_session_bus()
    desktop.start(["xev", "-event", "keyboard"], stdout=subprocess.DEVNULL)
    other = wait_for("the xev window", lambda: first_window("--name", "^Event Tester$"))
    # On a loaded machine the window manager may not manage the window yet: asked again.
    wait_for("the xev window active", lambda: activate(other))
    return other


def activate(window):
    try:
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
    except subprocess.TimeoutExpired:
        pass
    return active_window() == window


def geometry(window):
    shell = xdotool("getwindowgeometry", "--shell", window)
    return tuple(int(re.search(key + r"=(-?\d+)", shell).group(1)) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def stacking():
    """The managed windows, bottom to top, as the window manager stacks them."""
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]


def listed(pid):
    """What a screen reader hears of the window of process pid: the note, and the list's rows;
    asked by a process of its own, which meets the accessibility bus of the login at hand."""
    done = subprocess.run([sys.executable, os.path.abspath(__file__), "--listed", str(pid)], capture_output=True,
                          text=True, timeout=60)
    return ast.literal_eval(done.stdout) if done.returncode == 0 and done.stdout else None


def known_geometry(pid):
    """Place and size of the window of process pid as the program itself has them, asked over the
    session's bus as listed() asks."""
    done = subprocess.run([sys.executable, os.path.abspath(__file__), "--geometry", str(pid)],
                          capture_output=True, text=True, timeout=60)
    return ast.literal_eval(done.stdout) if done.returncode == 0 and done.stdout else None


def own_geometry(pid):
    app = plovix_application(pid)
    if app is None or app.get_child_count() == 0:
        return None
    extents = Atspi.Component.get_extents(app.get_child_at_index(0), Atspi.CoordType.SCREEN)
    return extents.x, extents.y, extents.width, extents.height


def heard(pid):
    app = plovix_application(pid)
    if app is None:
        return None
    note, rows = None, None
    for child in descendants(app):
        role = child.get_role()
        if role == Atspi.Role.LABEL and note is None:
            note = child.get_name()
        if child.get_name() == "Message list":
            rows = Atspi.Table.get_n_rows(child)
    return note, rows


class Program:
    """The desktop's program folder, without a language file, and the runs of its plovix."""

    def __init__(self, desktop):
        desktop.lay_out_program(language_file=False)
        self.desktop = desktop
        self.folder = desktop.program

    def path(self, name):
        return os.path.join(self.folder, name)

    def run(self, *args, env=None, timeout=60):
        return subprocess.run([self.path("plovix"), *args], capture_output=True, text=True, timeout=timeout,
                              env=env)

    def message(self, n):
        """The message file that deliver(n) writes."""
        return os.path.join(self.desktop.work, "m%d.eml" % n)

    def deliver(self, n, env=None):
        path = self.desktop.write_message("m%d.eml" % n, "From: sender%d@example.org\nSubject: message %d\n"
                                          "To: me@example.org\n\nbody %d\n" % (n, n, n))
        done = self.run(path, str(n), env=env)
        assert done.returncode == 0, done.stderr
        return done

    def counter(self):
        try:
            with open(self.path("msgno.txt"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def holder(self, lock="KestrovaPlovix"):
        """The display instance (or the holder of another lock): the live process whose pid its
        lock file holds."""
        try:
            with open(self.path(lock)) as f:
                pid = int(f.read().strip())
            os.kill(pid, 0)
            return pid
        except (OSError, ValueError):
            return None

    def settings(self):
        values = {}
        with open(self.path("Plovix.cfg"), "rb") as f:
            for line in f.read().decode().split("\r\n"):
                key, _, value = line.partition("=")
                values[key] = value
        return values

    def end_display_instance(self):
        pid = self.holder()
        if pid:
            os.kill(pid, signal.SIGKILL)


def no_display_env():
    env = dict(os.environ)
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(key, None)
    return env


def window_of_process(pid):
    return first_window("--all", "--pid", str(pid), "--name", WINDOW_TITLE)


def window_of(pid):
    return wait_for("the window of process %d" % pid, lambda: window_of_process(pid))


def show_waiting_at_login(desktop, program):
    """Mail delivered while no X server runs, then a session with --show-waiting at login."""
    for n in (1, 2):
        done = program.deliver(n, env=no_display_env())
        assert "waits in the spool" in done.stderr, done.stderr
    assert program.holder() is None
    other = log_in(desktop)

    done = program.run("--show-waiting")
    assert done.returncode == 0 and done.stderr == "", done
    pid = wait_for("the display instance", program.holder)
    window = window_of(pid)
    wait_for("both waiting messages listed", lambda: listed(pid) == ("2 new e-mail(s) arrived!", 2))
    assert active_window() == other, "--show-waiting took the keyboard"
    assert program.counter() == b"2\r\n", program.counter()
    desktop.shot(SHOTS, "show-waiting.png")

    # A running window is left alone by both.
    before = geometry(window)
    for option in ("--show", "--show-waiting"):
        done = program.run(option)
        assert done.returncode == 0 and done.stderr == "", (option, done)
        assert program.holder() == pid, option
        assert window_of_process(pid) == window, option
        assert geometry(window) == before, option
        assert active_window() == other, option + " took the keyboard"
        assert program.counter() == b"2\r\n", option + " drew a number"
    return pid, window


def look_kept_at_session_end(desktop, program, pid, window):
    """SIGTERM, then a killed X server: each next start has the new size and place."""
    xdotool("windowsize", "--sync", window, "700", "520")
    xdotool("windowmove", "--sync", window, "40", "60")
    resized = geometry(window)
    # The X server has the new geometry at once; the program, a loaded machine later. It knows its
    # frame's place and its own size.
    wait_for("the program aware of its new size and place", lambda: known_geometry(pid) == (40, 60, 700, 520))
    os.kill(pid, signal.SIGTERM)
    wait_for("the end after SIGTERM", lambda: program.holder() is None, timeout=30)
    assert program.counter() == b"2\r\n", "the spool was cleaned up at SIGTERM"
    assert all(os.path.exists(program.path("email%d.msg" % n)) for n in (1, 2))
    written = program.settings()
    assert (written["Width"], written["Height"]) != ("597", "434"), written

    done = program.run("--show-waiting")
    assert done.returncode == 0, done.stderr
    pid = wait_for("the next display instance", program.holder)
    window = window_of(pid)
    wait_for("the kept spool listed again", lambda: listed(pid) == ("2 new e-mail(s) arrived!", 2))
    wait_for("the size and place kept at SIGTERM", lambda: geometry(window) == resized)

    xdotool("windowsize", "--sync", window, "820", "610")
    xdotool("windowmove", "--sync", window, "90", "30")
    resized = geometry(window)
    wait_for("the program aware of its new size and place", lambda: known_geometry(pid) == (90, 30, 820, 610))
    desktop.lose_display()
    wait_for("the end with the display", lambda: program.holder() is None, timeout=30)
    assert program.counter() == b"2\r\n", "the spool was cleaned up when the display went"
    log_in(desktop)
    done = program.run("--show-waiting")
    assert done.returncode == 0, done.stderr
    pid = wait_for("the display instance after the new login", program.holder)
    window = window_of(pid)
    wait_for("the size and place kept when the display went", lambda: geometry(window) == resized)
    wait_for("the kept spool listed once more", lambda: listed(pid) == ("2 new e-mail(s) arrived!", 2))
    return window


def error_box_above_the_notifier(desktop, program, window):
    """The notifier on top and active (a click); then a run whose hand-off fails: its counter
    cannot be written, since a file takes the place of the spool's folder of temporary files."""
    xdotool("mousemove", "--window", window, "40", "15", "click", "1")
    wait_for("the clicked notifier active", lambda: active_window() == window)
    shutil.rmtree(program.path("tmp"), ignore_errors=True)
    with open(program.path("tmp"), "wb") as f:
        f.write(b"in the way\n")
    done = program.run(program.message(1))
    assert done.returncode == 1, done
    failing = wait_for("the error window's process", lambda: program.holder("KestrovaPlovixError"))
    boxes = wait_for("the failing run's error box",
                     lambda: subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(failing),
                                             "--name", "^Plovix!$"], capture_output=True, text=True).stdout.split()
                     or None)
    wait_for("the error box managed", lambda: all(int(b) in stacking() for b in boxes))
    time.sleep(0.5)
    order = stacking()
    assert int(window) in order, order
    assert all(order.index(int(b)) > order.index(int(window)) for b in boxes), \
        "the error box is beneath the notifier: %r, notifier %s" % (order, window)
    assert active_window() == window, "the error box took the keyboard"
    desktop.shot(SHOTS, "error-above-notifier.png")
    os.kill(failing, signal.SIGKILL)
    os.remove(program.path("tmp"))


def empty_spool(desktop, program):
    program.end_display_instance()
    wait_for("no display instance", lambda: program.holder() is None)
    for name in os.listdir(program.folder):
        if name == "msgno.txt" or re.fullmatch(r"email\d+\.msg", name):
            os.remove(program.path(name))

    done = program.run("--show-waiting")
    assert done.returncode == 0 and done.stderr == "", done
    assert program.holder() is None and window_named(WINDOW_TITLE) is None, "a window for an empty spool"

    done = program.run("--show")
    assert done.returncode == 0 and done.stderr == "", done
    pid = wait_for("the display instance of --show", program.holder)
    window = window_of(pid)
    wait_for("--show activated like a window the user starts", lambda: active_window() == window)
    wait_for("the empty list", lambda: (listed(pid) or (None, None))[1] == 0)
    assert program.counter() is None, "--show drew a number"
    program.deliver(1)
    wait_for("the delivery listed", lambda: listed(pid) == ("1 new e-mail(s) arrived!", 1))
    desktop.shot(SHOTS, "show.png")


def busy_settings_at_session_end(desktop, program):
    """Another program holds "Plovix.cfg" open when the session ends: the wait for it is short,
    the look is not saved, one line says so, and the process still ends."""
    program.end_display_instance()
    wait_for("no display instance", lambda: program.holder() is None)
    bare = desktop.start([program.path("plovix")], stderr=subprocess.PIPE, text=True)
    window_of(bare.pid)
    with open(program.path("Plovix.cfg"), "rb") as held:
        before = held.read()
        bare.send_signal(signal.SIGTERM)
        try:
            status = bare.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise AssertionError("the window waited on the busy settings file for a minute")
        error = bare.stderr.read()
    assert status == 128 + signal.SIGTERM, status
    assert error.count("\n") == 1 and "look is not saved" in error and "Plovix.cfg" in error, error
    with open(program.path("Plovix.cfg"), "rb") as f:
        assert f.read() == before, "the busy settings file was written"


def main():
    with Desktop(BIN, SOURCE, "plovix-session-") as desktop:
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        program = Program(desktop)
        try:
            pid, window = show_waiting_at_login(desktop, program)
            print("passed: --show-waiting at login lists what waited; a running window is left alone")
            window = look_kept_at_session_end(desktop, program, pid, window)
            print("passed: the look kept at SIGTERM and when the display went, the spool listed again")
            error_box_above_the_notifier(desktop, program, window)
            print("passed: a failing run's error box above the notifier")
            empty_spool(desktop, program)
            print("passed: --show-waiting opens nothing for an empty spool, --show an empty list")
            busy_settings_at_session_end(desktop, program)
            print("passed: a busy settings file at the session's end is one line, and the process ends")
        finally:
            program.end_display_instance()


if __name__ == "__main__":
    if sys.argv[1] == "--listed":
        print(repr(heard(int(sys.argv[2]))))
    elif sys.argv[1] == "--geometry":
        print(repr(own_geometry(int(sys.argv[2]))))
    else:
        BIN, SOURCE, SHOTS = sys.argv[1:4]
        main()
