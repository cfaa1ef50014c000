#!/usr/bin/python3
"""A window that the README's procmail recipe starts is on the accessibility bus: procmail runs
with an environment as a mail server gives it, without DBUS_SESSION_BUS_ADDRESS or
XDG_RUNTIME_DIR, and the session bus listens where desktop sessions place it, <run-user>/<uid>/bus.
The folder that stands for /run/user is one of the test's own, so the machine's own session bus is
never reached. A screen reader then finds the window's note, rows and message pane.

usage: filter_bus_desktop_test.py BIN-FOLDER SOURCE-FOLDER
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import (Atspi, Desktop, enable_accessibility, first_of_role,  # noqa: E402
                             plovix_application, text_of, wait_for)

SKIP = 77


def readme_recipe(source, heading):
    """The indented block of the README that starts with the heading line, without its indentation."""
    recipe, indent = [], None
    with open(os.path.join(source, "README.md")) as readme:
        for line in readme:
            line = line.rstrip("\n")
            if indent is None:
                if line.strip() == heading and line.startswith("    "):
                    indent = len(line) - len(line.lstrip())
                continue
            if not line:
                break
            recipe.append(line[indent:])
    return "\n".join(recipe) + "\n"


def message(n):
    return "From: sender%d@example.org\nSubject: subject %d\nTo: me@example.org\n\nbody %d\n" % (n, n, n)


def main():
    bin_folder, source = sys.argv[1:3]
    if not shutil.which("procmail"):
        print("skipped: procmail is not installed")
        return SKIP
    with Desktop(bin_folder, source, "plovix-filter-bus-") as desktop:
        desktop.start_xvfb()
        desktop.start_openbox()
        run_user = os.path.join(desktop.work, "run-user")
        runtime = os.path.join(run_user, str(os.getuid()))
        os.makedirs(runtime, 0o700)
        desktop.start_session_bus(socket=os.path.join(runtime, "bus"))
        # As a screen reader that starts, or the desktop's accessibility switch, does.
        enable_accessibility()
        desktop.lay_out_program()
        home = os.path.join(desktop.work, "home")
        os.makedirs(os.path.join(home, ".local", "bin"))
        os.symlink(desktop.plovix(), os.path.join(home, ".local", "bin", "plovix"))

        recipe = readme_recipe(source, "# ~/.procmailrc")
        assert "DISPLAY=:0" in recipe, recipe
        rc = os.path.join(home, ".procmailrc")
        with open(rc, "w") as f:
            # procmail passes its own environment on, not its caller's: the folder that stands for
            # /run/user is set around the recipe, as HOME is.
            f.write("HOME=%s\nPLOVIX_RUN_USER=%s\n" % (home, run_user))
            f.write(recipe.replace("DISPLAY=:0", "DISPLAY=" + os.environ["DISPLAY"]))
            f.write(":0\n%s\n" % os.path.join(home, "mbox"))
        # What a mail server passes to a filter: no session bus, no runtime folder, no display.
        filter_environment = {"HOME": home, "PATH": "/usr/bin:/bin"}
        for n in (1, 2, 3):
            subprocess.run(["procmail", "-m", rc], input=message(n).encode(), env=filter_environment,
                           check=True, timeout=60)

        app = wait_for("Plovix on the accessibility bus", plovix_application, timeout=30)
        note = wait_for("the note", lambda: first_of_role(app, Atspi.Role.LABEL, "3 new e-mail(s) arrived!"))
        tree = wait_for("the message list", lambda: first_of_role(app, Atspi.Role.TREE, "Message list"))
        wait_for("three rows", lambda: tree.get_n_rows() == 3)
        expected = [["sender%d@example.org" % n, "subject %d" % n, "me@example.org"] for n in (1, 2, 3)]

        def rows_shown():
            return [[tree.get_accessible_at(r, c).get_name() for c in range(3)] for r in range(3)]

        # Under load the bus has once given a row's cells from before the last poll's rows came:
        # what counts is the order it settles on.
        try:
            wait_for("the rows in delivery order", lambda: rows_shown() == expected)
        except AssertionError:
            pass
        rows = rows_shown()
        assert rows == expected, rows
        pane = first_of_role(app, Atspi.Role.TEXT, "Message")
        assert pane is not None, "no message pane"
        print("on the accessibility bus: note %r, rows %r, message pane %r" % (note.get_name(), rows, text_of(pane)))
        print("passed: the window that procmail started is on the session's accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
