"""A desktop of the tests' own: Xvfb, optionally openbox, a private session bus with the
accessibility bus, and a copy of the program in a folder of the test's own. Every process that
it starts ends with it, and nothing reaches the machine's own session or accessibility bus.

Also the screen reader's view of the window over AT-SPI, and waits with a bound that say what
they waited for when they give up.
"""
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The copies of the program and the X server's shared memory are bigger than the test command lets
# a test write.
resource.setrlimit(resource.RLIMIT_FSIZE, (resource.getrlimit(resource.RLIMIT_FSIZE)[1],) * 2)

WINDOW_TITLE = "^Plovix! v6.0$"


def pump_events(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, check, timeout=20.0):
    """Polls check until it gives something other than None or False; fails after timeout."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = check()
        if value not in (None, False):
            return value
        pump_events(0.05)
    raise AssertionError("timed out after %g s waiting for %s" % (timeout, what))


def read_line_from(fd):
    data = b""
    while not data.endswith(b"\n"):
        chunk = os.read(fd, 1)
        if not chunk:
            break
        data += chunk
    os.close(fd)
    return data.decode().strip()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


def first_window(*search):
    """The first window that `xdotool search` finds with these arguments, or None."""
    found = subprocess.run(["xdotool", "search", *search], capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def window_named(title):
    return first_window("--name", title)


def active_window():
    done = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
    return done.stdout.strip() or None


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Desktop:
    """Use as a context manager; start what the test needs, in order."""

    def __init__(self, bin_folder, source_folder, prefix):
        self.bin = bin_folder
        self.source = source_folder
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.program = os.path.join(self.work, "program")
        self.started = []
        self.saved_environment = dict(os.environ)
        for key in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                    "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_SCALE_FACTOR"):
            os.environ.pop(key, None)
        self.runtime = os.path.join(self.work, "runtime")
        os.mkdir(self.runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = self.runtime
        os.environ["HOME"] = self.work

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop_display_instance()
        for process in reversed(self.started):
            stop(process)
        os.environ.clear()
        os.environ.update(self.saved_environment)
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.started.append(process)
        return process

    def start_xvfb(self, screen="1024x768x24"):
        read_end, write_end = os.pipe()
        self.xvfb = self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                               pass_fds=[write_end])
        os.close(write_end)
        number = read_line_from(read_end)
        if not number:
            raise AssertionError("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number

    def lose_display(self):
        """The end of a login as a lost display: the X server goes first, then everything else that
        was started. A later login starts afresh."""
        self.xvfb.kill()
        self.xvfb.wait()
        for process in reversed(self.started):
            stop(process)
        self.started.clear()

    def start_openbox(self):
        # One file a display, for a later login's window manager.
        ready = os.path.join(self.work, "openbox-ready-" + os.environ["DISPLAY"][1:])
        self.start(["openbox", "--sm-disable", "--startup", "touch " + ready])
        wait_for("openbox", lambda: os.path.exists(ready))

    def start_session_bus(self, socket=None):
        """The session bus, listening where socket says (else where dbus picks); then the
        accessibility bus of the session, as a desktop session starts them."""
        read_end, write_end = os.pipe()
        where = ["--address=unix:path=" + socket] if socket else []
        self.start(["dbus-daemon", "--session", "--nofork", *where, "--print-address=" + str(write_end)],
                   pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = read_line_from(read_end)
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stderr=subprocess.DEVNULL)

    def lay_out_program(self, language_file=True):
        os.mkdir(self.program)
        for name in ("plovix", "plovix-window"):
            shutil.copy2(os.path.join(self.bin, name), self.program)
        shutil.copytree(os.path.join(self.source, "dist", "bmp"), os.path.join(self.program, "bmp"))
        if language_file:
            shutil.copy2(os.path.join(self.source, "dist", "Plovix.lng"), self.program)

    def plovix(self):
        return os.path.join(self.program, "plovix")

    def write_message(self, name, text):
        """A message file with CR LF line ends, as a mail client saves it."""
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(text.replace("\n", "\r\n").encode())
        return path

    def deliver(self, path, icon, **kwargs):
        subprocess.run([self.plovix(), path, str(icon)], check=True, timeout=30, **kwargs)

    def stop_display_instance(self):
        """A display instance that detached from the run that started it writes its pid here."""
        try:
            with open(os.path.join(self.program, "KestrovaPlovix")) as f:
                pid = int(f.read().strip())
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                ours = f.read().startswith(os.path.join(self.program, "plovix").encode())
            if ours:
                os.kill(pid, signal.SIGTERM)
        except (OSError, ValueError):
            pass

    def shot(self, folder, name):
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name)
        subprocess.run(["import", "-window", "root", path], check=True)
        print("screenshot:", path)
        return path


# The window as a screen reader sees it.

def enable_accessibility():
    """Tells the session's programs that assistive technology listens, as a screen reader that
    starts does; toolkits then join the accessibility bus."""
    subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                    "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>"],
                   check=True, capture_output=True, timeout=30)


def plovix_application(pid=None):
    """The program on the accessibility bus; with pid, that process of it."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Plovix!" and pid in (None, app.get_process_id()):
            return app
    return None


def descendants(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def first_of_role(root, role, name=None):
    for child in descendants(root):
        if child.get_role() == role and (name is None or child.get_name() == name):
            return child
    return None


def text_of(accessible):
    return accessible.get_text_iface().get_text(0, -1)
