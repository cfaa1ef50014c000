#!/usr/bin/python3
"""Another program that has the keyboard: a GTK window with a text field, accessible to screen
readers as desktop programs are. Ends on SIGTERM.

usage: keyboard_holder.py TITLE
"""
import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

window = Gtk.Window(title=sys.argv[1])
window.set_default_size(300, 120)
window.move(20, 20)
field = Gtk.Entry()
field.set_text("typing a letter")
window.add(field)
window.connect("destroy", Gtk.main_quit)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, Gtk.main_quit)
window.show_all()
window.present()
Gtk.main()
