#!/usr/bin/python3
"""The real screen reader Orca on a desktop of the test's own: while another program has the
keyboard, a delivery makes Orca say the note (the test prints how long after the delivery), and
the notifier never takes the keyboard; a row that the keyboard selects is spoken with its
headers. What Orca says is what reaches its speech server: a speech-dispatcher of the test's own
whose one output module writes each text it is given to a file instead of a sound card. Skips,
with a line that says so, where Orca or speech-dispatcher is missing or Orca cannot start.

usage: orca_desktop_test.py BIN-FOLDER SOURCE-FOLDER
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import (Atspi, Desktop, WINDOW_TITLE, active_window, first_of_role,  # noqa: E402
                             plovix_application, wait_for, window_named, xdotool)

HOLDER_TITLE = "Keyboard holder"
SKIP = 77


class Speech:
    """A speech-dispatcher of the test's own, for Orca: every text it is asked to speak becomes a
    line of a file, in order. The sound goes to ALSA's null device."""

    def __init__(self, desktop):
        folder = os.path.join(desktop.work, "speech")
        os.makedirs(os.path.join(folder, "modules"))
        self.path = os.path.join(folder, "spoken.txt")
        with open(os.path.join(folder, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                    'AddModule "log" "sd_generic" "log.conf"\nDefaultModule log\n')
        with open(os.path.join(folder, "modules", "log.conf"), "w") as f:
            f.write('GenericExecuteSynth "printf \'%%s\\\\n\' \\\'$DATA\\\' >> %s"\n' % self.path)
            f.write('AddVoice "en" "MALE1" "en"\n')
        socket = os.path.join(folder, "socket")
        desktop.start(["speech-dispatcher", "--run-single", "--config-dir", folder, "--log-dir", folder,
                       "--communication-method", "unix_socket", "--socket-path", socket, "--timeout", "0"],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the speech server", lambda: os.path.exists(socket))
        os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket

    @staticmethod
    def lines_in(desktop):
        return Speech.lines_at(os.path.join(desktop.work, "speech", "spoken.txt"))

    @staticmethod
    def lines_at(path):
        try:
            with open(path, errors="replace") as f:
                return f.read().splitlines()
        except OSError:
            return []

    def lines(self):
        return Speech.lines_at(self.path)

    def said_since(self, count, pattern):
        for line in self.lines()[count:]:
            if re.search(pattern, line):
                return line
        return None

    def said_in_order_since(self, count, patterns):
        """The lines said since the count-th, from the first that matches the first pattern on,
        when later lines match the other patterns in order."""
        said = self.lines()[count:]
        matched = []
        for line in said:
            if len(matched) < len(patterns) and re.search(patterns[len(matched)], line):
                matched.append(line)
        return matched if len(matched) == len(patterns) else None


def message(n):
    return ("From: sender%d@example.org\nSubject: subject %d\nTo: me@example.org\n\nbody %d\n" % (n, n, n))


def start_orca(desktop, speech):
    """Orca with settings of the test's own; None, after saying why, where it cannot run."""
    debug_file = os.path.join(desktop.work, "orca-debug.out")
    output = os.path.join(desktop.work, "orca.out")
    with open(output, "w") as out:
        orca = desktop.start(["orca", "--replace", "--debug-file", debug_file, "-u",
                              os.path.join(desktop.work, "orca-settings")], stdout=out, stderr=subprocess.STDOUT)
    try:
        wait_for("Orca to start speaking", lambda: speech.lines() or orca.poll() is not None, timeout=30)
    except AssertionError:
        print("skipped: Orca said nothing within 30 s of its start")
    else:
        if orca.poll() is None:
            return orca
        print("skipped: Orca ended at its start (status %s)" % orca.returncode)
    for path in (output, debug_file):
        if os.path.exists(path):
            print(open(path, errors="replace").read()[-3000:])
    return None


def deliver_and_hear(desktop, speech, holder, n):
    said = len(speech.lines())
    delivered = time.monotonic()
    desktop.deliver(desktop.write_message("%d.eml" % n, message(n)), n)
    note = "%d new e-mail\\(s\\) arrived!" % n
    line = wait_for("Orca to say the note of message %d" % n, lambda: speech.said_since(said, note), timeout=20)
    # Measured, not asserted: a loaded machine may be slow, and the time is reported.
    print("delivery %d: Orca said %r %.2f s after the delivery started" % (n, line, time.monotonic() - delivered))
    assert active_window() == holder, "the delivery took the keyboard"


def run(desktop):
    desktop.start_xvfb()
    desktop.start_openbox()
    desktop.start_session_bus()
    desktop.lay_out_program()
    for folder in ("config", "data", "cache"):
        os.environ["XDG_%s_HOME" % folder.upper()] = os.path.join(desktop.work, folder)
    speech = Speech(desktop)
    if not start_orca(desktop, speech):
        return SKIP
    print("Orca runs; it said:", speech.lines())

    desktop.start(["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)), "keyboard_holder.py"),
                   HOLDER_TITLE])
    holder = wait_for("the other program's window", lambda: window_named(HOLDER_TITLE))
    xdotool("windowactivate", "--sync", holder)
    wait_for("the other program to have the keyboard", lambda: active_window() == holder)
    wait_for("Orca to speak the other program's field", lambda: speech.said_since(0, "typing a letter"))

    # The first delivery opens the window, the second comes to a window that is open.
    for n in (1, 2):
        deliver_and_hear(desktop, speech, holder, n)

    # The keyboard user comes to the list: a click on row 1, then Down.
    window = wait_for("the window", lambda: window_named(WINDOW_TITLE))
    app = wait_for("Plovix on the accessibility bus", plovix_application)
    tree = wait_for("the message list", lambda: first_of_role(app, Atspi.Role.TREE, "Message list"))
    box = tree.get_accessible_at(0, 0).get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")
    wait_for("the window to take the keyboard after the click", lambda: active_window() == window)
    said = len(speech.lines())
    xdotool("key", "Down")
    row = wait_for("Orca to say row 2 with its headers",
                   lambda: speech.said_in_order_since(said, [r"sender2@example\.org", r"subject 2",
                                                             r"me@example\.org"]), timeout=20)
    print("after Down: Orca said %r" % row)
    print("passed: Orca spoke the note while another program had the keyboard, and the row the keys selected")
    return 0


def main():
    bin_folder, source = sys.argv[1:3]
    for program in ("orca", "speech-dispatcher"):
        if not shutil.which(program):
            print("skipped: %s is not installed" % program)
            return SKIP
    with Desktop(bin_folder, source, "plovix-orca-") as desktop:
        try:
            return run(desktop)
        except AssertionError:
            # What Orca said tells why it did not say what the test waited for.
            print("Orca said:", Speech.lines_in(desktop))
            raise


if __name__ == "__main__":
    sys.exit(main())
