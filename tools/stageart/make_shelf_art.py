#!/usr/bin/env python3
"""Draws the supply shelf's frames as 8-bit BMPs in the program palette, with the group
lists that `filmstrip pack` turns into Shelf.flm and ShelfYard.flm.

    make_shelf_art.py PAL.out OUT_FOLDER

Writes OUT_FOLDER/shelf/frame_NNN.bmp with OUT_FOLDER/shelf/groups.txt, and
OUT_FOLDER/yard/frame_NNN.bmp with OUT_FOLDER/yard/groups.txt. Every frame of the shelf is
placed in one picture whose top-left is the full shelf's top-left, so that the areas and
buttons keep their places whatever size the shelf shows: the left block (yard window,
command buttons, name tags, pet door, mouse hole) is the same in every size, the toy area
grows by three or five columns of spots, and the right column (size, exit, web, adoption
centre and toy-box buttons) follows the shelf's right edge.
"""
import math
import os
import sys

from make_door_art import in_arch  # the door's outline, to open the shelf behind it
import stageart
from stageart import read_palette, write_bmp

KEY, BLACK, WHITE = 253, 244, 245
# Wood ramps of the palette: light tan 40-49, dark brown 50-59, amber 60-69.
WOOD_LIGHT, WOOD, WOOD_DARK, WOOD_EDGE = 42, 45, 48, 55
BACK_WALL, PLANK, PLANK_EDGE = 96, 63, 67
FACE, FACE_PRESSED, FACE_DISABLED = 160, 162, 173
LIGHT_EDGE, DARK_EDGE = 10, 57
GREY, GREY_DARK = 7, 216
RED, GREEN, BLUE, YELLOW, PINK, SKY = 229, 132, 141, 206, 223, 155

SPOT_W, SPOT_H, COLUMNS, ROWS = 40, 36, 5, 4
LEFT_W, RIGHT_W, HEIGHT, STRIP = 140, 32, 260, 20
TOYS = (LEFT_W, 28, LEFT_W + COLUMNS * SPOT_W, 28 + ROWS * SPOT_H)
YARD = (12, 28, 128, 92)
# The pet door's art (48 x 64, make_door_art.py) stands on the shelf's foot; its lock's bolt
# lies across it 27 pixels down, from a housing at its right edge.
DOOR = (30, 192, 78, 256)
LOCK = (32, 219, 78, 230)
MICE = (104, 230, 134, 256)
TAGS = ((10, 128, 132, 148), (10, 152, 132, 172))
ICONS = ((20, 130, 38, 146), (20, 154, 38, 170))
SMALL_BUTTONS = [(10 + 32 * i, 98, 36 + 32 * i, 122) for i in range(4)]  # G, H, I, J
TOY_COLUMNS = (0, 3, 5)  # sizes 0, 1, 2
BOX_BORDER = 10  # the toy box's shelves frame the toy area


class Canvas(stageart.Canvas):
    def __init__(self, width, height, fill=KEY):
        super().__init__(width, height, fill)

    def bevel(self, l, t, r, b, light, dark):
        self.fill(l, t, r, t + 1, light)
        self.fill(l, t, l + 1, b, light)
        self.fill(l, b - 1, r, b, dark)
        self.fill(r - 1, t, r, b, dark)


# ---- the shelf's body ----------------------------------------------------------------------

def grain(c, l, t, r, b, base, dark):
    c.fill(l, t, r, b, base)
    for y in range(t, b):
        for x in range(l, r):
            if (x * 3 + (y // 3) * 7 + (y * y) // 5) % 29 == 0:
                c.put(x, y, dark)


def body(width, toy_columns):
    """The wooden cabinet of one size: title strip, left block, toy shelves, right column."""
    c = Canvas(width, HEIGHT)
    grain(c, 0, 0, width, HEIGHT, WOOD, WOOD_DARK)
    # The title strip by which the shelf is dragged, with its handle grooves.
    grain(c, 0, 0, width, STRIP, WOOD_DARK, WOOD_EDGE)
    c.fill(0, STRIP - 1, width, STRIP, WOOD_EDGE)
    for x in range(8, max(9, width - 70), 6):
        c.fill(x, 8, x + 3, 9, WOOD_EDGE)
        c.fill(x, 11, x + 3, 12, WOOD_LIGHT)
    c.bevel(0, 0, width, HEIGHT, WOOD_LIGHT, WOOD_EDGE)
    # The door sprite draws the doorway itself, arch and opening. The shelf is open there:
    # while a pet passes through, the door is drawn below the shelf, with the pet behind it.
    l, t, r, b = DOOR
    for y in range(t, b):
        for x in range(l, r):
            if in_arch(x - l, y - t, 0, 0, r - l - 1, b - t - 1):
                c.put(x, y, KEY)
    c.fill(l - 4, b, r + 4, b + 2, WOOD_DARK)
    # The yard window's frame.
    l, t, r, b = YARD
    c.fill(l - 3, t - 3, r + 3, b + 3, WOOD_EDGE)
    c.frame(l - 3, t - 3, r + 3, b + 3, WOOD_LIGHT)
    c.fill(l, t, r, b, KEY)  # the yard shows through
    # Toy shelves: a dark back wall with a plank under each row.
    if toy_columns:
        l, t = TOYS[0], TOYS[1]
        r = l + toy_columns * SPOT_W
        c.fill(l - 2, t - 2, r + 2, TOYS[3] + 2, WOOD_EDGE)
        c.fill(l, t, r, TOYS[3], BACK_WALL)
        for row in range(ROWS):
            y = t + (row + 1) * SPOT_H
            c.fill(l, y - 4, r, y, PLANK)
            c.fill(l, y - 4, r, y - 3, WOOD_LIGHT)
            c.fill(l, y - 1, r, y, PLANK_EDGE)
        for col in range(1, toy_columns):
            c.fill(l + col * SPOT_W - 1, t, l + col * SPOT_W + 1, TOYS[3], WOOD_EDGE)
    # The right column's edge.
    x = width - RIGHT_W
    c.fill(x, STRIP, x + 1, HEIGHT - 1, WOOD_EDGE)
    c.fill(x + 1, STRIP, x + 2, HEIGHT - 1, WOOD_LIGHT)
    return c


def toy_box_body(toy_columns):
    """The toy box's shelves: only the toy area, framed."""
    width = toy_columns * SPOT_W + 2 * BOX_BORDER
    height = ROWS * SPOT_H + 2 * BOX_BORDER
    c = Canvas(width, height)
    grain(c, 0, 0, width, height, WOOD, WOOD_DARK)
    c.bevel(0, 0, width, height, WOOD_LIGHT, WOOD_EDGE)
    l, t = BOX_BORDER, BOX_BORDER
    c.fill(l, t, l + toy_columns * SPOT_W, t + ROWS * SPOT_H, BACK_WALL)
    for row in range(ROWS):
        y = t + (row + 1) * SPOT_H
        c.fill(l, y - 4, l + toy_columns * SPOT_W, y, PLANK)
        c.fill(l, y - 4, l + toy_columns * SPOT_W, y - 3, WOOD_LIGHT)
    return c


# ---- buttons -------------------------------------------------------------------------------

def button_face(w, h, pressed, disabled=False):
    c = Canvas(w, h)
    face = FACE_DISABLED if disabled else (FACE_PRESSED if pressed else FACE)
    c.fill(0, 0, w, h, face)
    c.frame(0, 0, w, h, BLACK)
    if pressed:
        c.bevel(1, 1, w - 1, h - 1, DARK_EDGE, LIGHT_EDGE)
    else:
        c.bevel(1, 1, w - 1, h - 1, LIGHT_EDGE, DARK_EDGE)
    return c


def glyph_arrow(c, dx, ink, direction):
    """A fat arrow with a bar: right grows the shelf, left shrinks it."""
    cx, cy = c.w // 2 + dx, c.h // 2 + dx
    s = 1 if direction > 0 else -1
    c.fill(cx - 7, cy - 2, cx + 3, cy + 3, ink) if s > 0 else c.fill(cx - 3, cy - 2, cx + 7,
                                                                       cy + 3, ink)
    c.polygon([(cx + 2 * s, cy - 7), (cx + 9 * s, cy + 0.5), (cx + 2 * s, cy + 8)], ink)
    c.fill(cx - 9 * s - (1 if s > 0 else 0), cy - 6, cx - 9 * s + (1 if s < 0 else 0) + 1,
           cy + 7, ink)


def glyph_exit(c, dx, ink):
    """A red cross: leave the program."""
    l, t = 5 + dx, 3 + dx
    c.line(l, t, l + 9, t + 9, ink, 3)
    c.line(l + 9, t, l, t + 9, ink, 3)


def glyph_globe(c, dx, ink):
    cx, cy = c.w / 2 + dx, c.h / 2 + dx
    c.disc(cx, cy, 7, 6.5, BLUE)
    c.disc(cx - 2, cy - 1, 3, 2.5, GREEN)
    c.disc(cx + 3, cy + 2, 2, 2, GREEN)
    for a in range(0, 360, 8):
        c.put(int(cx + 7 * math.cos(math.radians(a))), int(cy + 6.5 * math.sin(math.radians(a))),
              ink)
    c.line(int(cx), int(cy - 6), int(cx), int(cy + 6), ink)
    c.line(int(cx - 7), int(cy), int(cx + 7), int(cy), ink)


def glyph_house(c, dx, ink):
    """The adoption centre: a house with a heart in its door."""
    cx, top = c.w // 2 + dx, 4 + dx
    c.polygon([(cx - 10, top + 9), (cx, top), (cx + 10, top + 9)], RED)
    c.fill(cx - 8, top + 9, cx + 8, top + 21, WHITE)
    c.frame(cx - 8, top + 9, cx + 8, top + 21, ink)
    heart(c, cx, top + 14, PINK)


def heart(c, cx, cy, colour):
    c.disc(cx - 2, cy - 1, 2.4, 2.2, colour)
    c.disc(cx + 2, cy - 1, 2.4, 2.2, colour)
    c.polygon([(cx - 4.4, cy - 0.5), (cx + 4.4, cy - 0.5), (cx, cy + 4.5)], colour)


def glyph_toy_box(c, dx, ink):
    """The toy box: an open chest with a ball peeking out."""
    cx, top = c.w // 2 + dx, 6 + dx
    c.disc(cx + 3, top + 4, 4, 4, RED)
    c.fill(cx - 4, top + 1, cx - 2, top + 8, YELLOW)
    c.fill(cx - 9, top + 7, cx + 9, top + 19, 62)
    c.frame(cx - 9, top + 7, cx + 9, top + 19, ink)
    c.fill(cx - 9, top + 11, cx + 9, top + 12, ink)
    c.fill(cx - 1, top + 10, cx + 1, top + 14, YELLOW)


def glyph_fullscreen(c, dx, ink, inward):
    """Four corner arrows: outwards to fill the screen, inwards to return to the window."""
    l, t, r, b = 4 + dx, 4 + dx, c.w - 5 + dx, c.h - 5 + dx
    c.frame(l + 4, t + 4, r - 3, b - 3, GREY_DARK)
    for (x, y, sx, sy) in ((l, t, 1, 1), (r, t, -1, 1), (l, b, 1, -1), (r, b, -1, -1)):
        if inward:
            tip_x, tip_y = x + sx * 5, y + sy * 5
            c.line(x, y, tip_x, tip_y, ink)
            c.line(tip_x, tip_y, tip_x - sx * 3, tip_y, ink)
            c.line(tip_x, tip_y, tip_x, tip_y - sy * 3, ink)
        else:
            c.line(x, y, x + sx * 5, y + sy * 5, ink)
            c.line(x, y, x + sx * 3, y, ink)
            c.line(x, y, x, y + sy * 3, ink)


def glyph_camera(c, dx, ink):
    l, t = 4 + dx, 7 + dx
    c.fill(l + 5, t - 2, l + 11, t, ink)
    c.fill(l, t, l + 18, t + 11, GREY_DARK)
    c.frame(l, t, l + 18, t + 11, ink)
    c.disc(l + 9, t + 5.5, 4, 4, ink)
    c.disc(l + 9, t + 5.5, 2.2, 2.2, BLUE)
    c.fill(l + 14, t + 2, l + 16, t + 3, YELLOW)


QUESTION = ["..###..", ".#...#.", ".....#.", "....#..", "...#...", "...#...", ".......",
            "...#..."]


def glyph_help(c, dx, ink):
    l, t = (c.w - 14) // 2 + dx, 4 + dx
    for y, row in enumerate(QUESTION):
        for x, ch in enumerate(row):
            if ch == "#":
                c.fill(l + 2 * x, t + 2 * y, l + 2 * x + 2, t + 2 * y + 2, BLUE)


def glyph_kit(c, dx, ink):
    """The adoption kit: a floppy disk with a heart on its label."""
    l, t = 5 + dx, 3 + dx
    c.fill(l, t, l + 16, t + 17, 147)
    c.frame(l, t, l + 16, t + 17, ink)
    c.fill(l + 4, t, l + 12, t + 5, GREY)
    c.fill(l + 9, t + 1, l + 11, t + 4, ink)
    c.fill(l + 3, t + 8, l + 13, t + 16, WHITE)
    heart(c, l + 8, t + 11, PINK)


def dog_head(c, l, t, w, h):
    cx, cy = l + w / 2, t + h / 2 + 1
    c.disc(cx - 6, cy - 2, 2.5, 5, 53)  # ears
    c.disc(cx + 6, cy - 2, 2.5, 5, 53)
    c.disc(cx, cy, 5.5, 5, 44)
    c.disc(cx, cy + 3, 3, 2.2, 41)
    c.put(int(cx - 2), int(cy - 2), BLACK)
    c.put(int(cx + 2), int(cy - 2), BLACK)
    c.fill(int(cx) - 1, int(cy + 2), int(cx) + 1, int(cy + 3), BLACK)


def cat_head(c, l, t, w, h):
    cx, cy = l + w / 2, t + h / 2 + 1
    c.polygon([(cx - 7, cy - 1), (cx - 6, cy - 8), (cx - 2, cy - 4)], 25)  # ears
    c.polygon([(cx + 7, cy - 1), (cx + 6, cy - 8), (cx + 2, cy - 4)], 25)
    c.disc(cx, cy, 6, 5, 23)
    c.put(int(cx - 2), int(cy - 1), YELLOW)
    c.put(int(cx + 2), int(cy - 1), YELLOW)
    c.put(int(cx), int(cy + 1), PINK)
    for s in (-1, 1):
        c.line(int(cx + s * 2), int(cy + 2), int(cx + s * 7), int(cy + 1), WHITE)


def name_tag(w, h, pressed):
    """A paper tag on a ring: the pet's icon and name are drawn on it by the program."""
    c = Canvas(w, h)
    d = 1 if pressed else 0
    c.polygon([(d, h / 2 + d), (8 + d, d), (w, d), (w, h), (8 + d, h)], 201 if not pressed
              else 202)
    c.line(d, int(h / 2) + d, 8 + d, d, BLACK)
    c.line(d, int(h / 2) + d, 8 + d, h - 1, BLACK)
    c.fill(8 + d, d, w, d + 1, BLACK)
    c.fill(8 + d, h - 1, w, h, BLACK)
    c.fill(w - 1, d, w, h, BLACK)
    c.disc(5 + d, h / 2 + d, 1.6, 1.6, WOOD_EDGE)
    return c


# ---- the yard ------------------------------------------------------------------------------

SKY_BY_HOUR = {0: 149, 1: 149, 2: 149, 3: 148, 4: 148, 5: 147, 6: 156, 7: 154, 8: 153,
               9: 153, 10: 152, 11: 152, 12: 152, 13: 152, 14: 152, 15: 153, 16: 153,
               17: 154, 18: 182, 19: 147, 20: 148, 21: 148, 22: 149, 23: 149}


def yard(hour):
    w, h = YARD[2] - YARD[0], YARD[3] - YARD[1]
    c = Canvas(w, h, SKY_BY_HOUR[hour])
    night = hour < 6 or hour >= 20
    if night:
        for i in range(14):
            c.put((i * 37 + 11) % w, (i * 17 + 5) % (h - 24), WHITE)
        c.disc(w - 22, 12, 6, 6, 161)
        c.disc(w - 19, 10, 5, 5, SKY_BY_HOUR[hour])  # a crescent moon
    else:
        # The sun crosses the sky from 6 to 20 o'clock.
        t = (hour - 6) / 14
        sx = 8 + t * (w - 16)
        sy = h - 26 - math.sin(t * math.pi) * (h - 40)
        c.disc(sx, sy, 6, 6, 206 if hour in (6, 18, 19) else 163)
        for cx, cy in ((26 + hour * 3 % 40, 12), (78 - hour * 2 % 30, 20)):
            c.disc(cx, cy, 7, 3.5, WHITE)
            c.disc(cx + 5, cy - 2, 5, 3.5, WHITE)
    grass = 139 if night else 132
    c.fill(0, h - 18, w, h, grass)
    for x in range(0, w, 3):
        c.put(x, h - 19 - (x % 2), grass)
    # The picket fence.
    wood = 26 if night else WHITE
    c.fill(0, h - 22, w, h - 20, wood)
    for x in range(2, w, 10):
        c.fill(x, h - 30, x + 5, h - 10, wood)
        c.put(x + 2, h - 31, wood)
        c.frame(x, h - 30, x + 5, h - 10, GREY_DARK if not night else 30)
    return c


# ---- assembling ----------------------------------------------------------------------------

class Strip:
    def __init__(self):
        self.frames, self.lines = [], []

    def add(self, group, canvases_at):
        first = len(self.frames)
        for canvas, (x, y) in canvases_at:
            self.lines.append(f"frame {len(self.frames)} at {x} {y}")
            self.frames.append(canvas)
        self.lines.append(f"group {group} {first}-{len(self.frames) - 1}")

    def write(self, folder, palette):
        os.makedirs(folder, exist_ok=True)
        for i, canvas in enumerate(self.frames):
            write_bmp(f"{folder}/frame_{i:03d}.bmp", canvas.w, canvas.h, canvas.px, palette)
        with open(f"{folder}/groups.txt", "w") as out:
            out.write("\n".join(self.lines) + "\n")


def size_buttons(size_width, maker):
    """Frames (pressed + 2 x size) of a button in the right column, for sizes 0 to 2."""
    frames = []
    for size in range(3):
        for pressed in (False, True):
            frames.append(maker(size_width[size], pressed))
    return frames


def main():
    palette = read_palette(sys.argv[1])
    out = sys.argv[2]
    widths = [LEFT_W + n * SPOT_W + RIGHT_W for n in TOY_COLUMNS]
    rights = [w - RIGHT_W for w in widths]  # where the right column starts, by size

    s = Strip()
    for group, columns in zip(("ShelfA", "ShelfB", "ShelfC"), TOY_COLUMNS):
        s.add(group, [(body(LEFT_W + columns * SPOT_W + RIGHT_W, columns), (0, 0))])
    box_left, box_top = TOYS[0] - BOX_BORDER, TOYS[1] - BOX_BORDER
    s.add("ShelfD", [(toy_box_body(3), (box_left, box_top))])
    s.add("ShelfE", [(toy_box_body(5), (box_left, box_top))])

    def area(rect, colour=KEY):
        c = Canvas(rect[2] - rect[0], rect[3] - rect[1], colour)
        c.frame(0, 0, c.w, c.h, colour)
        return c, (rect[0], rect[1])

    s.add("ToysA", [area(TOYS)])
    for group, rect in zip(("IconA", "IconB"), ICONS):
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        dog, cat = Canvas(w, h), Canvas(w, h)
        dog_head(dog, 0, 0, w, h)
        cat_head(cat, 0, 0, w, h)
        s.add(group, [(dog, rect[:2]), (cat, rect[:2])])
    door = Canvas(DOOR[2] - DOOR[0], DOOR[3] - DOOR[1], 37)
    s.add("DoorA", [(door, DOOR[:2])])
    lock = Canvas(LOCK[2] - LOCK[0], LOCK[3] - LOCK[1])
    s.add("LockA", [(lock, LOCK[:2])])
    mw, mh = MICE[2] - MICE[0], MICE[3] - MICE[1]
    hole, covered = Canvas(mw, mh), Canvas(mw, mh)
    for c in (hole, covered):
        c.disc(mw / 2, mh, mw / 2, mh - 2, WOOD_EDGE)
        c.disc(mw / 2, mh, mw / 2 - 3, mh - 5, 38)
    covered.fill(2, 6, mw - 2, mh, 62)
    covered.frame(2, 6, mw - 2, mh, WOOD_EDGE)
    for y in (11, 17):
        covered.fill(3, y, mw - 3, y + 1, 66)
    covered.fill(5, 9, 7, 11, GREY)
    covered.fill(mw - 7, 9, mw - 5, 11, GREY)
    s.add("MiceA", [(hole, MICE[:2]), (covered, MICE[:2])])
    s.add("YardA", [(Canvas(YARD[2] - YARD[0], YARD[3] - YARD[1], SKY), YARD[:2])])

    def face(w, h, glyph, pressed, disabled=False, **kw):
        c = button_face(w, h, pressed, disabled)
        glyph(c, 1 if pressed else 0, GREY_DARK if disabled else BLACK, **kw)
        return c

    # ButtonA and ButtonB: six frames by size and press, then the same six disabled.
    for group, top, direction in (("ButtonA", 28, 1), ("ButtonB", 58, -1)):
        frames = []
        for disabled in (False, True):
            for size in range(3):
                for pressed in (False, True):
                    frames.append((face(24, 24, glyph_arrow, pressed, disabled,
                                        direction=direction), (rights[size] + 4, top)))
        s.add(group, frames)
    for group, left, top, w, h, glyph in (("ButtonC", 6, 2, 20, 16, glyph_exit),
                                          ("ButtonD", -22, 2, 22, 16, glyph_globe),
                                          ("ButtonE", 4, 96, 24, 28, glyph_house),
                                          ("ButtonF", 4, 130, 24, 28, glyph_toy_box)):
        ink_glyph = glyph
        if group == "ButtonC":
            ink_glyph = lambda c, dx, ink: glyph_exit(c, dx, RED)
        frames = []
        for size in range(3):
            for pressed in (False, True):
                frames.append((face(w, h, ink_glyph, pressed), (rights[size] + left, top)))
        s.add(group, frames)
    g = SMALL_BUTTONS[0]
    gw, gh = g[2] - g[0], g[3] - g[1]
    s.add("ButtonG", [(face(gw, gh, glyph_fullscreen, p, inward=inward), g[:2])
                      for inward in (False, True) for p in (False, True)])
    for group, rect, glyph in (("ButtonH", SMALL_BUTTONS[1], glyph_camera),
                               ("ButtonI", SMALL_BUTTONS[2], glyph_help),
                               ("ButtonJ", SMALL_BUTTONS[3], glyph_kit)):
        s.add(group, [(face(gw, gh, glyph, p), rect[:2]) for p in (False, True)])
    for group, rect in zip(("ButtonK", "ButtonL"), TAGS):
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        s.add(group, [(name_tag(w, h, p), rect[:2]) for p in (False, True)])
    s.write(f"{out}/shelf", palette)

    y = Strip()
    y.add("YardA", [(yard(hour), (0, 0)) for hour in range(24)])
    y.write(f"{out}/yard", palette)


main()
