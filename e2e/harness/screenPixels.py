#!/usr/bin/python3
"""Reads what the X server shows: the pixels of screen rectangles, as a person would see them (not the
driver's snapshot, which the web view draws again for it).

  screenPixels.py <png path or -> <x>,<y>,<w>,<h> [<x>,<y>,<w>,<h>...]

The first rectangle may be saved as a PNG. Prints one JSON line per rectangle: its most frequent colour,
and how many pixels differ from it by more than 96 in some channel ("ink": text, icons, strong lines).
"""

import json
import sys

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

root = Gdk.get_default_root_window()
if root is None:
    sys.exit("screenPixels: no X display")
target = sys.argv[1]
for index, spec in enumerate(sys.argv[2:]):
    x, y, w, h = (int(v) for v in spec.split(","))
    pixbuf = Gdk.pixbuf_get_from_window(root, x, y, max(w, 1), max(h, 1))
    if pixbuf is None:
        sys.exit(f"screenPixels: cannot read {spec}")
    if index == 0 and target != "-":
        pixbuf.savev(target, "png", [], [])
    data = pixbuf.get_pixels()
    stride, channels = pixbuf.get_rowstride(), pixbuf.get_n_channels()
    pixels = []
    for row in range(pixbuf.get_height()):
        start = row * stride
        for col in range(pixbuf.get_width()):
            at = start + col * channels
            pixels.append((data[at], data[at + 1], data[at + 2]))
    counts = {}
    for pixel in pixels:
        counts[pixel] = counts.get(pixel, 0) + 1
    background = max(counts, key=counts.get)
    ink = sum(1 for p in pixels if max(abs(p[i] - background[i]) for i in range(3)) > 96)
    print(json.dumps({"rect": [x, y, w, h], "background": background, "ink": ink, "pixels": len(pixels)}))
