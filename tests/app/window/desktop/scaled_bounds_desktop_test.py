#!/usr/bin/python3
"""The window at twice the scale (QT_SCALE_FACTOR=2) on a 1280x1024 screen under openbox. With the
starter settings, stored for a screen of normal scale, the frame, title bar and borders included,
lies wholly on the screen, and the close writes the stored bounds back as they were. Bounds that
lie wholly on the screen come up and go back exactly as stored.

usage: scaled_bounds_desktop_test.py BIN-FOLDER SOURCE-FOLDER
"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import (Desktop, WINDOW_TITLE, active_window, pump_events, wait_for,  # noqa: E402
                             window_named, xdotool)

SCREEN = (1280, 1024)
SCALE = 2


def frame_of(window):
    """The frame on the screen in device pixels, from the client's place and the window manager's
    frame extents; None until the window manager has framed it."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    values = {key: int(value) for key, value in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", extents)
    if len(values) < 4 or not found:
        return None
    left, right, top, bottom = map(int, found.groups())
    return (values["Absolute upper-left X"] - left, values["Absolute upper-left Y"] - top,
            values["Width"] + left + right, values["Height"] + top + bottom)


def stored_bounds(desktop):
    with open(os.path.join(desktop.program, "Plovix.cfg"), encoding="latin-1") as f:
        text = f.read()
    return tuple(int(re.search(r"^%s=(-?\d+)" % key, text, re.M).group(1))
                 for key in ("Left", "Top", "Width", "Height"))


def store_bounds(desktop, bounds):
    path = os.path.join(desktop.program, "Plovix.cfg")
    with open(path, encoding="latin-1") as f:
        text = f.read()
    for key, value in zip(("Left", "Top", "Width", "Height"), bounds):
        text = re.sub(r"^%s=-?\d+" % key, "%s=%d" % (key, value), text, flags=re.M)
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(text)


def show_and_close(desktop):
    """Starts the window as the user does, waits until its frame is still, closes it with Escape
    and gives the frame it had."""
    run = desktop.start([desktop.plovix()], env=dict(os.environ, QT_SCALE_FACTOR=str(SCALE)))
    window = wait_for("the window", lambda: window_named(WINDOW_TITLE))
    frame = wait_for("the framed window", lambda: frame_of(window))
    # The window manager may place it in steps; the frame counts once it stays.
    while True:
        pump_events(0.5)
        now = frame_of(window)
        if now == frame:
            break
        frame = now
    wait_for("the window to have the keyboard", lambda: active_window() == window)
    xdotool("key", "Escape")
    wait_for("the window to close", lambda: run.poll() is not None, timeout=30)
    assert run.returncode == 0, "the window ended with status %d" % run.returncode
    return frame


def wholly_on_screen(frame):
    x, y, width, height = frame
    return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]


def main():
    bin_folder, source = sys.argv[1:3]
    with Desktop(bin_folder, source, "plovix-scaled-") as desktop:
        desktop.start_xvfb("%dx%dx24" % SCREEN)
        desktop.start_openbox()
        desktop.lay_out_program()
        shutil.copy2(os.path.join(source, "dist", "Plovix.cfg"), desktop.program)
        starter = stored_bounds(desktop)

        frame = show_and_close(desktop)
        print("starter bounds %r at scale %d: frame %r on a %dx%d screen" % (starter, SCALE, frame, *SCREEN))
        assert wholly_on_screen(frame), "the frame %r leaves the screen" % (frame,)
        assert stored_bounds(desktop) == starter, "the close changed the stored bounds: %r" % (stored_bounds(desktop),)

        inside = (40, 30, 400, 300)
        store_bounds(desktop, inside)
        frame = show_and_close(desktop)
        print("bounds %r at scale %d: frame %r" % (inside, SCALE, frame))
        # The frame's borders are whole device pixels, half a logical pixel where they are odd:
        # each edge may lie within one logical pixel of its place.
        wanted = (inside[0], inside[1], inside[0] + inside[2], inside[1] + inside[3])
        edges = (frame[0], frame[1], frame[0] + frame[2], frame[1] + frame[3])
        assert all(abs(edge - SCALE * place) < SCALE for edge, place in zip(edges, wanted)), \
            "bounds wholly on screen moved: %r" % (frame,)
        assert stored_bounds(desktop) == inside, "written back as %r" % (stored_bounds(desktop),)
        print("passed: the frame lies wholly on screen, and bounds on screen come back exactly")
    return 0


if __name__ == "__main__":
    sys.exit(main())
