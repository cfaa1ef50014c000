#!/usr/bin/python3
"""The language file on a real desktop: Xvfb with openbox, a private session bus and the
accessibility bus. The real program shows the shipped "Plovix.lng"; a screen reader's view over
AT-SPI hears the note after a poll and after a second language is picked from the context menu,
and each change of the note is announced as a name change. Saves screenshots of the open language
submenu and of the window in the second language.

usage: language_desktop_test.py BIN-FOLDER SOURCE-FOLDER SCREENSHOT-FOLDER
"""
import os
import resource
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The copies of the program and the X server's shared memory are bigger than the test command lets
# a test write.
resource.setrlimit(resource.RLIMIT_FSIZE, (resource.getrlimit(resource.RLIMIT_FSIZE)[1],) * 2)

BIN, SOURCE, SHOTS = sys.argv[1:4]
started = []


def start(args, **kwargs):
    process = subprocess.Popen(args, **kwargs)
    started.append(process)
    return process


def stop_all():
    for process in reversed(started):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()


def wait_for(what, check, timeout=20.0):
    """Polls check until it gives something other than None or False; fails after timeout."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = check()
        if value not in (None, False):
            return value
        pump_events(0.05)
    raise AssertionError("timed out waiting for " + what)


def read_line_from(fd):
    data = b""
    while not data.endswith(b"\n"):
        chunk = os.read(fd, 1)
        if not chunk:
            break
        data += chunk
    os.close(fd)
    return data.decode().strip()


def start_xvfb():
    read_end, write_end = os.pipe()
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
          pass_fds=[write_end])
    os.close(write_end)
    number = read_line_from(read_end)
    if not number:
        raise AssertionError("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number


def start_openbox(folder):
    ready = os.path.join(folder, "openbox-ready")
    start(["openbox", "--sm-disable", "--startup", "touch " + ready])
    wait_for("openbox", lambda: os.path.exists(ready))


def start_session_bus():
    read_end, write_end = os.pipe()
    start(["dbus-daemon", "--session", "--nofork", "--print-address=" + str(write_end)], pass_fds=[write_end])
    os.close(write_end)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = read_line_from(read_end)
    # The accessibility bus of this session, as a desktop session starts it.
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])


def pump_events(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


def shot(name):
    path = os.path.join(SHOTS, name)
    subprocess.run(["import", "-window", "root", path], check=True)
    print("screenshot:", path)


def plovix_application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Plovix!":
            return app
    return None


def descendants(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def named(app, role):
    return [(child.get_name() or "") for child in descendants(app) if child.get_role() == role]


def note(app):
    """The note as a screen reader hears it: the name of the window's label."""
    for child in descendants(app):
        if child.get_role() == Atspi.Role.LABEL:
            return child.get_name()
    return None


def stop_display_instance(program):
    """A display instance that detached from the run that started it writes its pid here."""
    try:
        with open(os.path.join(program, "KestrovaPlovix")) as f:
            pid = int(f.read().strip())
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            ours = f.read().startswith(os.path.join(program, "plovix").encode())
        if ours:
            os.kill(pid, signal.SIGTERM)
    except (OSError, ValueError):
        pass


def main():
    os.makedirs(SHOTS, exist_ok=True)
    work = tempfile.mkdtemp(prefix="plovix-language-")
    program = os.path.join(work, "program")
    os.mkdir(program)
    for name in ("plovix", "plovix-window"):
        shutil.copy2(os.path.join(BIN, name), program)
    shutil.copytree(os.path.join(SOURCE, "dist", "bmp"), os.path.join(program, "bmp"))
    shutil.copy2(os.path.join(SOURCE, "dist", "Plovix.lng"), program)
    try:
        for key in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
            os.environ.pop(key, None)
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        start_xvfb()
        start_openbox(work)
        start_session_bus()
        run(program)
    finally:
        stop_display_instance(program)
        stop_all()
        shutil.rmtree(work, ignore_errors=True)


def run(program):
    samples = os.path.join(SOURCE, "samples")
    start([os.path.join(program, "plovix"), os.path.join(samples, "1-lunch.eml"), "1"])
    window = wait_for("the window", lambda: xdotool_search("^Plovix! v6.0$"))
    app = wait_for("Plovix on the accessibility bus", plovix_application)

    announced = []

    def on_name_change(event):
        if event.source is not None and event.source.get_role() == Atspi.Role.LABEL:
            announced.append(event.source.get_name())

    listener = Atspi.EventListener.new(on_name_change)
    listener.register("object:property-change:accessible-name")

    wait_for("the note after the first poll", lambda: note(app) == "1 new e-mail(s) arrived!")
    subprocess.run([os.path.join(program, "plovix"), os.path.join(samples, "2-report.eml"), "2"], check=True)
    wait_for("the note after the second poll", lambda: note(app) == "2 new e-mail(s) arrived!")
    headers = named(app, Atspi.Role.TABLE_COLUMN_HEADER)
    assert headers[:3] == ["From:", "Subject:", "To:"], headers
    panes = [child.get_name() for child in descendants(app)
             if child.get_role() in (Atspi.Role.LABEL, Atspi.Role.TREE, Atspi.Role.TEXT)]
    assert panes == ["2 new e-mail(s) arrived!", "Message list", "Message backdrop", "Message"], \
        "four panes a listener can tell apart: %r" % panes

    # The context menu over the note, then its language item by its access key.
    geometry = xdotool("getwindowgeometry", "--shell", window)
    x = int(re.search(r"X=(\d+)", geometry).group(1))
    y = int(re.search(r"Y=(\d+)", geometry).group(1))
    xdotool("mousemove", str(x + 60), str(y + 20), "click", "3")
    wait_for("the context menu", lambda: len(open_menus(window)) == 1)
    xdotool("key", "a")
    wait_for("the language submenu", lambda: len(open_menus(window)) == 2)
    pump_events(0.3)
    shot("language-submenu.png")
    xdotool("key", "Down", "Return")

    german = "2 neue E-Mail(s) angekommen!"
    wait_for("the note in the second language", lambda: note(app) == german)
    headers = named(app, Atspi.Role.TABLE_COLUMN_HEADER)
    assert headers[:3] == ["Von:", "Betreff:", "An:"], headers
    pump_events(0.5)
    shot("language-picked.png")
    with open(os.path.join(program, "Plovix.lng"), "rb") as f:
        assert b"[Language]\r\nActual=Deutsch\r\n" in f.read(), "the pick is recorded"

    wait_for("the announcements", lambda: german in announced)
    assert "2 new e-mail(s) arrived!" in announced, announced
    listener.deregister("object:property-change:accessible-name")
    xdotool("windowactivate", "--sync", window, "key", "Escape")
    wait_for("the window to close", lambda: xdotool_search("^Plovix! v6.0$") is None)
    print("passed: the note heard after a poll and after picking a second language")


def xdotool_search(name):
    found = subprocess.run(["xdotool", "search", "--name", name], capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def open_menus(window):
    """The program's menus on screen: its windows other than the main window."""
    shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "plovix"], capture_output=True,
                           text=True).stdout.split()
    return [w for w in shown if w != window]


if __name__ == "__main__":
    main()
