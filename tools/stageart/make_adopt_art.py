#!/usr/bin/env python3
"""Draws the adoption centre's frames and the title logo as 8-bit BMPs in the program palette.

    make_adopt_art.py PAL.out OUT_FOLDER

Writes OUT_FOLDER/adopt/frame_NNN.bmp with OUT_FOLDER/adopt/groups.txt for `filmstrip pack`
(Adopt.flm) and OUT_FOLDER/KiboLogo.bmp. The adoption centre fills the 624 x 420 playpen and
never moves, so every frame lies at its place on the stage:

- "PanelA": the signboard down the left side that holds the buttons; the rest is see-through.
- "YardA": the yard behind it, where the candidates walk: sky, hills, a fence and the lawn,
  with the little white adoption house whose pet door ("DoorA") they come in by.
- "ButtonA" Adopt Now, "ButtonB" the web site (a globe), "ButtonC" back to the playpen (a
  house with a heart): each idle, then pressed.
- "ButtonD" and "ButtonE": the two name tags; the program writes the breed or "Choose A
  Breed" on them. "IconA" and "IconB": the dog and the cat head shown on a tag in use.
The door and lock art come from make_door_art.py, placed at the "DoorA" corner given to it.
"""
import math
import os
import sys

import stageart
from stageart import Painter, mix, read_palette, write_bmp

KEY = 253
WIDTH, HEIGHT = 624, 420
PANEL_W = 176
DOOR = (199, 190, 247, 254)  # 48 x 64, where make_door_art.py is told to draw the door
ADOPT_BUTTON = (14, 150, 162, 192)
TAGS = ((10, 214, 166, 244), (10, 252, 166, 282))
ICONS = ((26, 217, 48, 241), (26, 255, 48, 279))
WEB_BUTTON = (14, 330, 84, 400)
PEN_BUTTON = (92, 330, 162, 400)

OUTLINE = (30, 24, 20)
WHITE = (255, 255, 255)
BOARD = (236, 224, 196)
BOARD_LIGHT = (252, 246, 230)
BOARD_DARK = (170, 150, 118)
FACE = (214, 232, 246)
FACE_LIGHT = (246, 252, 255)
FACE_DARK = (120, 150, 180)
ADOPT_FACE = (238, 120, 120)
ADOPT_LIGHT = (255, 190, 190)
ADOPT_DARK = (150, 60, 60)
HEART = (222, 46, 70)
SKY_TOP, SKY_LOW = (120, 176, 236), (200, 228, 250)
HILL = (118, 170, 96)
GRASS, GRASS_DARK = (96, 164, 70), (70, 130, 52)
FENCE, FENCE_DARK = (250, 250, 244), (160, 160, 150)
TAG = (250, 236, 170)
TAG_PRESSED = (232, 214, 140)

# A 5 x 7 pixel font for the few words the art spells.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    " ": ["00000"] * 7,
}


class Canvas(stageart.Canvas):
    """RGB pixels, None for see-through."""

    def text(self, x, y, words, c, scale=1, shadow=None):
        """Spells words in the 5 x 7 font, its top-left at x, y; returns the width."""
        for layer, colour in ((1, shadow), (0, c)):
            if colour is None:
                continue
            cx = x
            for ch in words:
                for row, bits in enumerate(FONT[ch]):
                    for col, bit in enumerate(bits):
                        if bit == "1":
                            self.fill(cx + col * scale + layer, y + row * scale + layer,
                                      cx + (col + 1) * scale + layer,
                                      y + (row + 1) * scale + layer, colour)
                cx += 6 * scale
        return len(words) * 6 * scale - scale


def text_width(words, scale=1):
    return len(words) * 6 * scale - scale


def heart(c, cx, cy, size, colour):
    r = size / 2
    c.disc(cx - r * 0.55, cy - r * 0.2, r * 0.6, r * 0.6, colour)
    c.disc(cx + r * 0.55, cy - r * 0.2, r * 0.6, r * 0.6, colour)
    c.polygon([(cx - r * 1.12, cy), (cx + r * 1.12, cy), (cx, cy + r * 1.2)], colour)


def bevel_button(w, h, pressed, face, light, dark):
    c = Canvas(w, h, face)
    c.frame(0, 0, w, h, OUTLINE)
    top, bottom = (dark, light) if pressed else (light, dark)
    c.fill(1, 1, w - 1, 3, top)
    c.fill(1, 1, 3, h - 1, top)
    c.fill(1, h - 3, w - 1, h - 1, bottom)
    c.fill(w - 3, 1, w - 1, h - 1, bottom)
    return c


# ---- the buttons ---------------------------------------------------------------------------

def adopt_button(pressed):
    l, t, r, b = ADOPT_BUTTON
    w, h = r - l, b - t
    c = bevel_button(w, h, pressed, ADOPT_FACE, ADOPT_LIGHT, ADOPT_DARK)
    d = 1 if pressed else 0
    heart(c, 20 + d, 20 + d, 20, WHITE)
    heart(c, 20 + d, 20 + d, 14, HEART)
    words = "ADOPT NOW"
    c.text(38 + d + (w - 44 - text_width(words, 2)) // 2, 14 + d, words, WHITE, 2, OUTLINE)
    return c


def globe_button(pressed):
    l, t, r, b = WEB_BUTTON
    w, h = r - l, b - t
    c = bevel_button(w, h, pressed, FACE, FACE_LIGHT, FACE_DARK)
    d = 1 if pressed else 0
    cx, cy, rad = w / 2 + d, 30 + d, 20
    c.disc(cx, cy, rad, rad, OUTLINE)
    c.disc(cx, cy, rad - 1.5, rad - 1.5, (70, 140, 220))
    # Two continents and the lines of the map.
    c.polygon([(cx - 12, cy - 10), (cx - 2, cy - 14), (cx + 2, cy - 4), (cx - 6, cy + 4),
               (cx - 12, cy)], (96, 176, 80))
    c.polygon([(cx + 4, cy + 2), (cx + 14, cy - 2), (cx + 12, cy + 12), (cx + 4, cy + 14)],
              (96, 176, 80))
    for dy in (-9, 0, 9):
        half = math.sqrt(max(0.0, (rad - 2) ** 2 - dy ** 2))
        c.line(cx - half, cy + dy, cx + half, cy + dy, (40, 90, 160))
    for y in range(int(cy - rad + 2), int(cy + rad - 1)):
        half = math.sqrt(max(0.0, (rad - 2) ** 2 - (y - cy) ** 2)) * 0.45
        c.put(cx - half, y, (40, 90, 160))
        c.put(cx + half, y, (40, 90, 160))
    words = "WEB"
    c.text(int((w - text_width(words)) / 2) + d, h - 13 + d, words, OUTLINE)
    return c


def playpen_button(pressed):
    l, t, r, b = PEN_BUTTON
    w, h = r - l, b - t
    c = bevel_button(w, h, pressed, FACE, FACE_LIGHT, FACE_DARK)
    d = 1 if pressed else 0
    # A house with a heart on its door: home, to the playpen.
    cx = w // 2 + d
    c.polygon([(cx - 22, 28 + d), (cx, 8 + d), (cx + 22, 28 + d)], OUTLINE)
    c.polygon([(cx - 18, 27 + d), (cx, 11 + d), (cx + 18, 27 + d)], (200, 70, 60))
    c.fill(cx - 16, 27 + d, cx + 16, 50 + d, OUTLINE)
    c.fill(cx - 15, 28 + d, cx + 15, 49 + d, (250, 236, 200))
    heart(c, cx, 37 + d, 12, HEART)
    words = "PLAYPEN"
    c.text(int((w - text_width(words)) / 2) + d, h - 13 + d, words, OUTLINE)
    return c


def name_tag(rect, pressed):
    """A paper tag on a ring: the program writes the breed or "Choose A Breed" on it."""
    w, h = rect[2] - rect[0], rect[3] - rect[1]
    c = Canvas(w, h)
    d = 1 if pressed else 0
    face = TAG_PRESSED if pressed else TAG
    c.polygon([(d, h / 2 + d), (10 + d, d), (w, d), (w, h), (10 + d, h)], face)
    c.line(d, int(h / 2) + d, 10 + d, d, OUTLINE)
    c.line(d, int(h / 2) + d, 10 + d, h - 1, OUTLINE)
    c.fill(10 + d, d, w, d + 1, OUTLINE)
    c.fill(10 + d, h - 1, w, h, OUTLINE)
    c.fill(w - 1, d, w, h, OUTLINE)
    c.disc(6 + d, h / 2 + d, 2, 2, (120, 90, 60))
    return c


def dog_head(w, h):
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2 + 1
    c.disc(cx - 7, cy - 2, 3, 6, (120, 80, 44))  # ears
    c.disc(cx + 7, cy - 2, 3, 6, (120, 80, 44))
    c.disc(cx, cy, 7, 6.5, (204, 150, 90))
    c.disc(cx, cy + 3.5, 3.5, 2.5, (240, 210, 170))
    c.put(cx - 3, cy - 2, OUTLINE)
    c.put(cx + 2, cy - 2, OUTLINE)
    c.fill(int(cx) - 1, int(cy + 2), int(cx) + 1, int(cy + 3), OUTLINE)
    return c


def cat_head(w, h):
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2 + 2
    c.polygon([(cx - 8, cy - 1), (cx - 7, cy - 10), (cx - 2, cy - 5)], (110, 110, 116))
    c.polygon([(cx + 8, cy - 1), (cx + 7, cy - 10), (cx + 2, cy - 5)], (110, 110, 116))
    c.disc(cx, cy, 7.5, 6.5, (150, 150, 158))
    c.put(cx - 3, cy - 1, (230, 200, 40))
    c.put(cx + 2, cy - 1, (230, 200, 40))
    c.put(cx, cy + 1, (240, 140, 160))
    for s in (-1, 1):
        c.line(cx + s * 2, cy + 2, cx + s * 9, cy + 1, WHITE)
    return c


# ---- the panel and the yard ---------------------------------------------------------------

def panel():
    c = Canvas(WIDTH, HEIGHT)
    # The signboard: painted boards with a dark edge, a little roof at the top.
    c.fill(0, 0, PANEL_W, HEIGHT, BOARD)
    for y in range(0, HEIGHT, 24):
        c.fill(0, y, PANEL_W, y + 1, BOARD_DARK)
    c.fill(PANEL_W - 4, 0, PANEL_W - 1, HEIGHT, BOARD_DARK)
    c.fill(PANEL_W - 1, 0, PANEL_W, HEIGHT, OUTLINE)
    c.fill(0, 0, 3, HEIGHT, BOARD_LIGHT)
    # The emblem: a house of paws, a dog and a cat under one roof.
    c.fill(10, 10, PANEL_W - 12, 138, BOARD_LIGHT)
    c.frame(10, 10, PANEL_W - 12, 138, BOARD_DARK)
    cx = (PANEL_W - 2) // 2
    c.polygon([(cx - 58, 62), (cx, 20), (cx + 58, 62)], OUTLINE)
    c.polygon([(cx - 52, 60), (cx, 24), (cx + 52, 60)], (210, 80, 70))
    c.fill(cx - 46, 60, cx + 46, 126, OUTLINE)
    c.fill(cx - 44, 61, cx + 44, 124, (252, 244, 222))
    heart(c, cx, 50, 14, WHITE)
    for head, left in ((dog_head(22, 24), cx - 38), (cat_head(22, 24), cx + 16)):
        for y in range(head.h):
            for x in range(head.w):
                if head.get(x, y) is not None:
                    c.fill(left + 2 * x - head.w // 2, 66 + 2 * y, left + 2 * x - head.w // 2 + 2,
                           68 + 2 * y, head.get(x, y))
    # Where the buttons and tags sit, a shadow that they cover.
    for l, t, r, b in (ADOPT_BUTTON, WEB_BUTTON, PEN_BUTTON):
        c.fill(l + 3, t + 3, r + 3, b + 3, BOARD_DARK)
    return c


def yard():
    c = Canvas(WIDTH - PANEL_W, HEIGHT)
    ground = 250
    for y in range(ground):
        c.fill(0, y, c.w, y + 1, mix(SKY_TOP, SKY_LOW, y / ground))
    # Clouds, hills, the fence and the lawn.
    for cx, cy in ((70, 40), (330, 28), (410, 170)):
        for dx, dy, r in ((0, 0, 12), (14, -5, 14), (28, 0, 11)):
            c.disc(cx + dx, cy + dy, r * 1.3, r * 0.8, WHITE)
    for y in range(150, ground):
        for x in range(c.w):
            if y > 200 - 28 * math.sin(x / 70.0) - 14 * math.cos(x / 31.0):
                c.put(x, y, HILL)
    c.fill(0, ground - 40, c.w, ground - 36, FENCE)
    c.fill(0, ground - 22, c.w, ground - 18, FENCE)
    for x in range(4, c.w, 16):
        c.fill(x, ground - 50, x + 9, ground + 2, FENCE)
        c.polygon([(x, ground - 50), (x + 4.5, ground - 56), (x + 9, ground - 50)], FENCE)
        c.fill(x + 8, ground - 50, x + 9, ground + 2, FENCE_DARK)
    for y in range(ground, HEIGHT):
        c.fill(0, y, c.w, y + 1, mix(GRASS, GRASS_DARK, (y - ground) / (HEIGHT - ground)))
    for i in range(400):
        x, y = (i * 97) % c.w, ground + 4 + (i * 53) % (HEIGHT - ground - 6)
        c.line(x, y, x + 1, y - 3, GRASS_DARK)
    # The adoption house the candidates come out of, with its pet door.
    dl, dt, dr, db = (v - (PANEL_W if i % 2 == 0 else 0) for i, v in enumerate(DOOR))
    hl, hr, ht = dl - 20, dr + 22, dt - 40
    c.fill(hl, ht, hr, db + 2, OUTLINE)
    c.fill(hl + 1, ht + 1, hr - 1, db + 1, (246, 244, 236))
    for y in range(ht + 8, db, 8):
        c.fill(hl + 1, y, hr - 1, y + 1, (214, 210, 200))
    c.polygon([(hl - 10, ht + 2), ((hl + hr) / 2, ht - 34), (hr + 10, ht + 2)], OUTLINE)
    c.polygon([(hl - 5, ht), ((hl + hr) / 2, ht - 30), (hr + 5, ht)], (90, 140, 200))
    heart(c, (hl + hr) / 2, ht - 8, 12, HEART)
    # The doorway behind the flap, in case the flap swings away.
    c.fill(dl + 6, dt + 8, dr - 6, db - 4, (30, 36, 50))
    return c


def logo():
    """KIBO in big bubble letters, a heart for the dot, and ADOPTION CENTER below."""
    w, h = 300, 96
    c = Canvas(w, h)
    big, small = 8, 2
    words = "KIBO"
    x0 = (w - text_width(words, big)) // 2
    for layer, colour in ((4, OUTLINE), (2, (160, 40, 60)), (0, (250, 200, 70))):
        cx = x0
        for ch in words:
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        c.disc(cx + col * big + big / 2 + layer, 4 + row * big + big / 2 + layer,
                               big * 0.72, big * 0.72, colour)
            cx += 6 * big
    heart(c, w - 20, 18, 18, HEART)
    sub = "ADOPTION CENTER"
    sx = (w - text_width(sub, small)) // 2
    c.fill(sx - 6, 72, sx + text_width(sub, small) + 6, 92, OUTLINE)
    c.fill(sx - 5, 73, sx + text_width(sub, small) + 5, 91, (90, 140, 200))
    c.text(sx, 75, sub, WHITE, small)
    return c


class Strip:
    def __init__(self):
        self.frames, self.lines = [], []

    def add(self, group, canvases_at):
        first = len(self.frames)
        for canvas, (x, y) in canvases_at:
            self.lines.append(f"frame {len(self.frames)} at {x} {y}")
            self.frames.append(canvas)
        self.lines.append(f"group {group} {first}-{len(self.frames) - 1}")

    def write(self, folder, palette, painter):
        os.makedirs(folder, exist_ok=True)
        for i, canvas in enumerate(self.frames):
            write_bmp(f"{folder}/frame_{i:03d}.bmp", canvas.w, canvas.h,
                      [KEY if p is None else painter.index(p) for p in canvas.px], palette)
        with open(f"{folder}/groups.txt", "w") as out:
            out.write("\n".join(self.lines) + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_adopt_art.py PAL.out OUT_FOLDER")
    palette = read_palette(sys.argv[1])
    painter = Painter(palette, KEY)
    out = sys.argv[2]

    s = Strip()
    s.add("PanelA", [(panel(), (0, 0))])
    s.add("YardA", [(yard(), (PANEL_W, 0))])
    s.add("ButtonA", [(adopt_button(p), ADOPT_BUTTON[:2]) for p in (False, True)])
    s.add("ButtonB", [(globe_button(p), WEB_BUTTON[:2]) for p in (False, True)])
    s.add("ButtonC", [(playpen_button(p), PEN_BUTTON[:2]) for p in (False, True)])
    for group, rect in zip(("ButtonD", "ButtonE"), TAGS):
        s.add(group, [(name_tag(rect, p), rect[:2]) for p in (False, True)])
    for group, rect in zip(("IconA", "IconB"), ICONS):
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        s.add(group, [(dog_head(w, h), rect[:2]), (cat_head(w, h), rect[:2])])
    door = Canvas(DOOR[2] - DOOR[0], DOOR[3] - DOOR[1])
    s.add("DoorA", [(door, DOOR[:2])])
    s.write(f"{out}/adopt", palette, painter)

    title = logo()
    write_bmp(f"{out}/KiboLogo.bmp", title.w, title.h,
              [KEY if p is None else painter.index(p) for p in title.px], palette)


if __name__ == "__main__":
    main()
