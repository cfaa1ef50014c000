#!/usr/bin/python3
"""The language file on a real desktop: Xvfb with openbox, a private session bus and the
accessibility bus. The real program shows the shipped "Plovix.lng"; a screen reader's view over
AT-SPI hears the note after a poll and after a second language is picked from the context menu,
and each change of the note is announced as a name change. Saves screenshots of the open language
submenu and of the window in the second language.

usage: language_desktop_test.py BIN-FOLDER SOURCE-FOLDER SCREENSHOT-FOLDER
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from desktop_session import (Atspi, Desktop, WINDOW_TITLE, descendants, first_of_role,  # noqa: E402
                             plovix_application, pump_events, wait_for, window_named, xdotool)

BIN, SOURCE, SHOTS = sys.argv[1:4]


def named(app, role):
    return [(child.get_name() or "") for child in descendants(app) if child.get_role() == role]


def note(app):
    """The note as a screen reader hears it: the name of the window's label."""
    label = first_of_role(app, Atspi.Role.LABEL)
    return label.get_name() if label is not None else None


def main():
    with Desktop(BIN, SOURCE, "plovix-language-") as desktop:
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        desktop.start_xvfb()
        desktop.start_openbox()
        desktop.start_session_bus()
        desktop.lay_out_program()
        run(desktop)


def run(desktop):
    samples = os.path.join(SOURCE, "samples")
    desktop.start([desktop.plovix(), os.path.join(samples, "1-lunch.eml"), "1"])
    window = wait_for("the window", lambda: window_named(WINDOW_TITLE))
    app = wait_for("Plovix on the accessibility bus", plovix_application)

    announced = []

    def on_name_change(event):
        if event.source is not None and event.source.get_role() == Atspi.Role.LABEL:
            announced.append(event.source.get_name())

    listener = Atspi.EventListener.new(on_name_change)
    listener.register("object:property-change:accessible-name")

    wait_for("the note after the first poll", lambda: note(app) == "1 new e-mail(s) arrived!")
    subprocess.run([desktop.plovix(), os.path.join(samples, "2-report.eml"), "2"], check=True)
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
    desktop.shot(SHOTS, "language-submenu.png")
    xdotool("key", "Down", "Return")

    german = "2 neue E-Mail(s) angekommen!"
    wait_for("the note in the second language", lambda: note(app) == german)
    headers = named(app, Atspi.Role.TABLE_COLUMN_HEADER)
    assert headers[:3] == ["Von:", "Betreff:", "An:"], headers
    pump_events(0.5)
    desktop.shot(SHOTS, "language-picked.png")
    with open(os.path.join(desktop.program, "Plovix.lng"), "rb") as f:
        assert b"[Language]\r\nActual=Deutsch\r\n" in f.read(), "the pick is recorded"

    wait_for("the announcements", lambda: german in announced)
    assert "2 new e-mail(s) arrived!" in announced, announced
    listener.deregister("object:property-change:accessible-name")
    xdotool("windowactivate", "--sync", window, "key", "Escape")
    wait_for("the window to close", lambda: window_named(WINDOW_TITLE) is None)
    print("passed: the note heard after a poll and after picking a second language")


def open_menus(window):
    """The program's menus on screen: its windows other than the main window."""
    shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "plovix"], capture_output=True,
                           text=True).stdout.split()
    return [w for w in shown if w != window]


if __name__ == "__main__":
    main()
