#!/usr/bin/python3
"""Reading the list by keyboard on a real desktop (Xvfb, openbox, the accessibility bus): three
messages, a click on row 1, then Down, Down, Up, End, Home, Return and a held Down. After each, the
message pane that a screen reader reads over AT-SPI holds the message of the selected row. Then
Shift+F10 opens the context menu with its first item active.

usage: keyboard_desktop_test.py BIN-FOLDER SOURCE-FOLDER
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import (Atspi, Desktop, WINDOW_TITLE, active_window, first_of_role,  # noqa: E402
                             plovix_application, pump_events, text_of, wait_for, window_named, xdotool)


MENU_ITEM_ROLES = (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.RADIO_MENU_ITEM)


def body(n):
    return "body of message %d\nits second line\n" % n


def message(n):
    return "From: sender%d@example.org\nSubject: subject %d\nTo: me@example.org\n\n%s" % (n, n, body(n))


def selected_row(tree):
    rows = tree.get_selected_rows()
    return rows[0] + 1 if len(rows) == 1 else None


def pane_shows(pane, tree, row):
    """The pane is on screen with the message of the row, which is the selected one."""
    showing = pane.get_state_set().contains(Atspi.StateType.SHOWING)
    return showing and selected_row(tree) == row and text_of(pane) == body(row)


def main():
    bin_folder, source = sys.argv[1:3]
    with Desktop(bin_folder, source, "plovix-keyboard-") as desktop:
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        desktop.start_xvfb()
        desktop.start_openbox()
        desktop.start_session_bus()
        desktop.lay_out_program()
        for n in (1, 2, 3):
            desktop.deliver(desktop.write_message("%d.eml" % n, message(n)), n)
        window = wait_for("the window", lambda: window_named(WINDOW_TITLE))
        app = wait_for("Plovix on the accessibility bus", plovix_application)
        tree = wait_for("the message list", lambda: first_of_role(app, Atspi.Role.TREE, "Message list"))
        pane = first_of_role(app, Atspi.Role.TEXT, "Message")
        wait_for("three rows", lambda: tree.get_n_rows() == 3)

        # A click in the middle of row 1, on its subject.
        cell = tree.get_accessible_at(0, 1)
        box = cell.get_extents(Atspi.CoordType.SCREEN)
        xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")
        wait_for("message 1 after the click", lambda: pane_shows(pane, tree, 1))
        wait_for("the window to take the keyboard", lambda: active_window() == window)

        steps = [("Down", 2), ("Down", 3), ("Up", 2), ("End", 3), ("Home", 1), ("Return", 1)]
        for key, row in steps:
            xdotool("key", key)
            wait_for("message %d after %s" % (row, key), lambda: pane_shows(pane, tree, row))
            # Nothing later takes it back to another message.
            pump_events(0.2)
            assert pane_shows(pane, tree, row), "the pane left message %d after %s" % (row, key)
            print("after %-6s row %d selected, its message shown" % (key, row))

        # Held long enough for the keyboard's repeat to send a burst of Downs.
        xdotool("keydown", "Down")
        pump_events(1.5)
        xdotool("keyup", "Down")
        wait_for("message 3 where a held Down comes to rest", lambda: pane_shows(pane, tree, 3), timeout=10)
        pump_events(0.3)
        assert pane_shows(pane, tree, 3), "the pane left message 3 after the held Down"
        print("after a held Down: row 3 selected, its message shown")

        # Popup menus are no children of the application: a screen reader learns of the menu's item
        # as it takes the focus.
        focused = []

        def on_focus(event):
            if event.detail1 and event.source is not None:
                focused.append((event.source.get_role(), event.source.get_name()))

        listener = Atspi.EventListener.new(on_focus)
        listener.register("object:state-changed:focused")
        xdotool("key", "shift+F10")
        item = wait_for("an item of the context menu to take the focus",
                        lambda: next((f for f in focused if f[0] in MENU_ITEM_ROLES), None))
        listener.deregister("object:state-changed:focused")
        assert item[1].replace("&", "") == "Always on top", item
        print("Shift+F10: the context menu opened with %r active" % item[1])
        xdotool("key", "Escape")
        print("passed: the message pane always showed the selected row's message")


if __name__ == "__main__":
    main()
