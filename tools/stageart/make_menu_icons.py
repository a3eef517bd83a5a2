#!/usr/bin/env python3
"""Draws the menus' pictures as 8-bit BMPs.

    make_menu_icons.py OUT_FOLDER

Writes OUT_FOLDER/504.bmp, 505.bmp and 506.bmp: the dog's, the cat's and the mouse's heads,
16 x 16, outlined in black on white (white is what the menu shows through); and 507.bmp,
the mark of a pet that ran away: a white "no entry" ring with its bar on black, of which
the menu paints the white in red over the item.
"""
import os
import sys

from stageart import write_bmp

# One letter a pixel: . white, k black, and the fills below.
COLOURS = {
    ".": (255, 255, 255),
    "k": (0, 0, 0),
    "t": (196, 140, 80),   # the dog's tan coat
    "d": (120, 72, 36),    # the dog's dark ears
    "o": (236, 150, 60),   # the cat's orange coat
    "p": (236, 140, 160),  # noses and the mouse's ears
    "g": (150, 150, 158),  # the mouse's grey coat
}

DOG = """
................
.kkk........kkk.
kdddk......kdddk
kdddkkkkkkkkdddk
kddkttttttttkddk
kddktkkttkktkddk
.kdktkkttkktkdk.
.kkkttttttttkkk.
...kttttttttk...
...kttkkkkttk...
...ktttkktttk...
....kttttttk....
....ktkttktk....
.....ktkktk.....
......kkkk......
................
"""

CAT = """
................
.k............k.
.kk..........kk.
.kok........kok.
.kook......kook.
.koookkkkkkoook.
.kooooooooooook.
.kookkooookkook.
.kookkooookkook.
.kooooooooooook.
.koooooppoooook.
..koooookkoook..
..koookookoook..
...kooooooook...
....kkkkkkkk....
................
"""

MOUSE = """
................
..kkk......kkk..
.kpppk....kpppk.
.kpppk....kpppk.
.kpppkkkkkkpppk.
..kkkggggggkkk..
...kggggggggk...
...kgkkggkkgk...
...kgkkggkkgk...
...kggggggggk...
....kggggggk....
....kgggpggk....
.....kggggk.....
......kkkk......
................
................
"""


def no_entry(size=16):
    """A ring with a bar from its top-left to its bottom-right: white on black."""
    rows = []
    centre = (size - 1) / 2
    for y in range(size):
        row = ""
        for x in range(size):
            dx, dy = x - centre, y - centre
            radius = (dx * dx + dy * dy) ** 0.5
            ring = size / 2 - 2.6 <= radius <= size / 2 - 0.4
            bar = abs(dx - dy) <= 1.2 and radius <= size / 2 - 1
            row += "." if ring or bar else "k"
        rows.append(row)
    return rows


def rows_of(art):
    rows = [line for line in art.strip("\n").split("\n")]
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), "pictures are 16 x 16"
    return rows


def write_icon(path, rows):
    letters = list(COLOURS)
    pixels = [letters.index(c) for row in rows for c in row]
    write_bmp(path, len(rows[0]), len(rows), pixels, list(COLOURS.values()))


def main():
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for number, art in ((504, DOG), (505, CAT), (506, MOUSE)):
        write_icon(os.path.join(folder, "%d.bmp" % number), rows_of(art))
    write_icon(os.path.join(folder, "507.bmp"), no_entry())


if __name__ == "__main__":
    main()
