#!/usr/bin/python3
"""Checks the tour's pictures against the ones in docs/, as the window was designed.

    check-tour.py TOUR_FOLDER

Every pixel the program paints itself must be the reference's: the folder pictures, the
caption, the reference picture, the field's entry with its dotted frame and the list's rows.
Only what the widget style paints may differ, since Qt's own style changes between releases
(Qt 6.8's Fusion shades the field's frame and the scroll bar otherwise than 6.4's): the field's
frame and arrow, and the list's scroll bar. Prints one line per picture; fails on the first that
differs elsewhere.
"""

import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support", "python"))

from picturelist_testing.images import Image

NAMES = ("tour-1-open.png", "tour-2-list.png", "tour-3-picked.png")
DOCS = os.path.join(HERE, "..", "docs")

# In the pictures' coordinates, which include openbox's frame (1 pixel left, 21 above the client).
COMBO = (118, 153, 135, 22)  # the drop-down list's control, as the style paints it
FIELD = (122, 155, 109, 16)  # inside it, the field the program paints (the owner-drawn entry)
SCROLL_BAR = (238, 174, 14, 128)  # the open list's scroll bar


def inside(rect, x, y):
    left, top, width, height = rect
    return left <= x < left + width and top <= y < top + height


def painted_by_style(x, y):
    return (inside(COMBO, x, y) and not inside(FIELD, x, y)) or inside(SCROLL_BAR, x, y)


def differences(picture, reference):
    if (picture.width, picture.height) != (reference.width, reference.height):
        return [f"{picture.width}x{picture.height}, not {reference.width}x{reference.height}"]
    return [
        f"{x},{y}: {picture.pixel(x, y)}, not {reference.pixel(x, y)}"
        for y in range(picture.height)
        for x in range(picture.width)
        if picture.pixel(x, y) != reference.pixel(x, y) and not painted_by_style(x, y)
    ]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    failed = False
    for name in NAMES:
        path = os.path.join(sys.argv[1], name)
        if not os.path.exists(path):
            print(f"{path}: missing")
            failed = True
            continue
        found = differences(Image.load(path), Image.load(os.path.join(DOCS, name)))
        if found:
            print(f"{path}: {len(found)} pixels differ from docs/{name}, the first at {found[0]}")
            failed = True
        else:
            print(f"{path}: as designed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
