#!/usr/bin/python3
"""Drags files onto a point of the X screen as a file manager would: a small GTK window offers their
addresses (text/uri-list, file:// lines) as a drag source, and the X test extension moves the pointer,
presses the button over that window, carries it to the point and lets go there. The drop is a real one
(XDND), so the program under test receives it the way it receives one from a file manager.

  dragFiles.py <x> <y> <path>...

Exits 0 once the drop was taken, 1 when nothing took it.
"""

import ctypes
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402

target_x, target_y = int(sys.argv[1]), int(sys.argv[2])
uris = [Gio.File.new_for_path(path).get_uri() for path in sys.argv[3:]]

x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("dragFiles: no X display")

outcome = {}

root = Gdk.get_default_root_window()
window = Gtk.Window(type=Gtk.WindowType.POPUP)
window.set_default_size(120, 60)
source_x, source_y = root.get_width() - 130, root.get_height() - 70
window.move(source_x, source_y)
box = Gtk.EventBox()
box.add(Gtk.Label(label="files"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
box.drag_source_add_uri_targets()
box.connect("drag-data-get", lambda _w, _ctx, data, _info, _time: data.set_uris(uris))
box.connect("drag-end", lambda *_a: GLib.timeout_add(200, Gtk.main_quit))
box.connect("drag-data-delete", lambda *_a: None)


def on_drag_failed(_w, _ctx, result):
    outcome["failed"] = int(result)
    return True


box.connect("drag-failed", on_drag_failed)


def motion(x, y):
    xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XFlush(display)


def button(down):
    xtest.XTestFakeButtonEvent(display, 1, 1 if down else 0, 0)
    x11.XFlush(display)


# The pointer's path: onto the source, press, past the drag threshold, then in steps to the target,
# where it rests a while so the target can answer the drag's position before the button is let go.
start_x, start_y = source_x + 60, source_y + 30
steps = [lambda: motion(start_x, start_y), lambda: button(True)]
for i in range(1, 6):
    steps.append(lambda i=i: motion(start_x - 4 * i, start_y - 4 * i))
for i in range(1, 21):
    steps.append(
        lambda i=i: motion(
            int(start_x + (target_x - start_x) * i / 20),
            int(start_y + (target_y - start_y) * i / 20),
        )
    )
for i in range(10):
    steps.append(lambda i=i: motion(target_x + (i % 2), target_y))
steps.append(lambda: button(False))


def run_step():
    if not steps:
        return False
    steps.pop(0)()
    return True


def begin():
    GLib.timeout_add(60, run_step)
    return False


def on_mapped(*_args):
    GLib.timeout_add(300, begin)
    return False


window.connect("map-event", on_mapped)
# Nothing ends the drag: give up rather than hang the test.
GLib.timeout_add_seconds(30, Gtk.main_quit)
window.show_all()
Gtk.main()
sys.exit(1 if "failed" in outcome else 0)
