#!/usr/bin/python3
"""Presses keys on the X server through the X test extension, as a keyboard does: each chord's modifiers
go down first and come up last, and the keysyms the server's own keymap gives (Shift with Tab arrives as
ISO_Left_Tab, the way a real keyboard sends it). The keys go to the window that has the X input focus.

  pressKeys.py <chord>...     a chord is keysym names joined by "+": Tab, shift+Tab, Escape, ctrl+a

Exits 0 once every chord was pressed and released, 2 on a keysym the keymap has no key for.
"""

import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("pressKeys: no X display")


def keycode(name):
    keysym = x11.XStringToKeysym(MODIFIERS.get(name.lower(), name).encode())
    code = x11.XKeysymToKeycode(display, keysym) if keysym else 0
    if not code:
        print(f"pressKeys: no key for {name}", file=sys.stderr)
        sys.exit(2)
    return code


chords = [[keycode(name) for name in chord.split("+")] for chord in sys.argv[1:]]
for codes in chords:
    for code in codes:
        xtest.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtest.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)
