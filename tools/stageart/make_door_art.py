#!/usr/bin/env python3
"""Draws a pet door or its lock as numbered 8-bit BMP frames and a filmstrip group list.

    make_door_art.py PAL.out door|lock shelf|adopt OUT_FOLDER X Y

Writes OUT_FOLDER/frame_000.bmp, ... and OUT_FOLDER/groups.txt for `filmstrip pack`. X Y is
the door's top-left corner in its owner's picture, so that the frames' bounds lie where the
owner's "DoorA" area is; the lock sits across the door's middle.

The door (48 x 64): a wooden arch round a dark opening and a plastic flap hung from the top.
"ShutA" is the flap at rest; "OpenForwA" swings it towards the playpen (its underside shows,
widening as it comes closer), "OpenBackA" away (its back, narrowing into the dark);
"ShutForwA" and "ShutBackA" swing it home with a small swing past the frame.
The lock: a brass bolt across the door from a housing on its right. "LockA" is the locked
picture; "OpenA" slides the bolt back into the housing, its last frame the unlocked picture
(not drawn: the owner's own art shows the housing).
The shelf's door is varnished wood with a smoky flap, the adoption centre's painted white
with a pale blue one.
"""
import math
import os
import sys

from stageart import Painter, mix, read_palette, write_bmp

KEY = 253
DOOR_W, DOOR_H = 48, 64
OPEN_L, OPEN_T, OPEN_R, OPEN_B = 7, 8, 41, 60  # the opening, its top rounded
LOCK_Y = 27  # the bolt's top, from the door's top
LOCK_H = 11
HOUSING_W = 11

STYLES = {
    "shelf": {"wood": (166, 112, 58), "wood_light": (203, 150, 88), "wood_dark": (104, 66, 36),
              "flap": (150, 170, 182), "flap_light": (206, 222, 230), "flap_dark": (96, 110, 124),
              "bolt": (214, 166, 40), "bolt_light": (250, 220, 110), "bolt_dark": (140, 96, 20)},
    "adopt": {"wood": (232, 228, 218), "wood_light": (255, 255, 250), "wood_dark": (150, 146, 140),
              "flap": (150, 196, 232), "flap_light": (214, 236, 252), "flap_dark": (92, 128, 170),
              "bolt": (190, 196, 204), "bolt_light": (240, 244, 248), "bolt_dark": (110, 116, 126)},
}
OUTLINE = (28, 22, 18)
NIGHT = (20, 28, 44)
GRASS = (36, 74, 40)


def in_arch(x, y, left, top, right, bottom):
    """Inside a rectangle whose top is a half circle."""
    if x < left or x > right or y > bottom:
        return False
    radius = (right - left) / 2
    cx, cy = (left + right) / 2, top + radius
    if y >= cy:
        return True
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def draw_door(style, swing):
    """swing: 0 at rest; positive towards the playpen, negative away, in degrees."""
    s = STYLES[style]
    px = [None] * (DOOR_W * DOOR_H)

    def put(x, y, rgb):
        if 0 <= x < DOOR_W and 0 <= y < DOOR_H:
            px[y * DOOR_W + x] = rgb

    # The surround, lit from the top left.
    for y in range(DOOR_H):
        for x in range(DOOR_W):
            if in_arch(x, y, 0, 0, DOOR_W - 1, DOOR_H - 1):
                edge = not in_arch(x, y, 1, 1, DOOR_W - 2, DOOR_H - 2)
                rgb = OUTLINE if edge else s["wood"]
                if not edge and not in_arch(x, y, 3, 3, DOOR_W - 2, DOOR_H - 2):
                    rgb = s["wood_light"]
                elif not edge and not in_arch(x, y, 1, 1, DOOR_W - 4, DOOR_H - 4):
                    rgb = s["wood_dark"]
                put(x, y, rgb)
    # The opening: the night outside with grass at its foot, framed by a dark rim.
    for y in range(DOOR_H):
        for x in range(DOOR_W):
            if in_arch(x, y, OPEN_L - 1, OPEN_T - 1, OPEN_R + 1, OPEN_B + 1):
                put(x, y, s["wood_dark"])
            if in_arch(x, y, OPEN_L, OPEN_T, OPEN_R, OPEN_B):
                t = (y - OPEN_T) / (OPEN_B - OPEN_T)
                put(x, y, mix(NIGHT, GRASS, max(0.0, t - 0.55) / 0.45))
    # The flap: hung from a hinge below the arch's top, as tall as the opening below it.
    hinge = OPEN_T + 5
    full = OPEN_B - hinge
    angle = math.radians(abs(swing))
    height = max(1, round(full * math.cos(angle)))
    towards = swing > 0
    spread = round(4 * math.sin(angle)) * (1 if towards else -1)
    shade = s["flap"] if swing == 0 else mix(
        s["flap"], s["flap_light"] if towards else s["flap_dark"], min(1.0, abs(swing) / 60))
    for row in range(height):
        y = hinge + row
        t = row / max(1, height - 1)
        left = OPEN_L + 1 - round(spread * t)
        right = OPEN_R - 1 + round(spread * t)
        for x in range(left, right + 1):
            if not towards and not in_arch(x, y, OPEN_L, OPEN_T, OPEN_R, OPEN_B):
                continue
            rgb = shade
            if x in (left, right):
                rgb = OUTLINE
            elif x - left in (3, 4) and row < height - 4:
                rgb = mix(shade, (255, 255, 255), 0.45)  # a sheen down the plastic
            elif row >= height - 3:
                rgb = mix(shade, OUTLINE, 0.45)  # the weighted bottom edge
            put(x, y, rgb)
        if row == height - 1:
            for x in range(left, right + 1):
                put(x, y, OUTLINE)
    if swing == 0:
        # A paw print on the flap at rest says what the door is for.
        cx, cy = (OPEN_L + OPEN_R) // 2, hinge + full // 2 + 3
        ink = mix(s["flap"], s["flap_dark"], 0.8)
        for dx, dy, r in ((0, 3, 4.2), (-5, -3, 1.8), (-2, -6, 1.8), (2, -6, 1.8), (5, -3, 1.8)):
            for y in range(cy + dy - 5, cy + dy + 6):
                for x in range(cx + dx - 5, cx + dx + 6):
                    if (x - cx - dx) ** 2 + ((y - cy - dy) * 1.15) ** 2 <= r * r:
                        put(x, y, ink)
    # The hinge bar across the top of the flap.
    for x in range(OPEN_L, OPEN_R + 1):
        put(x, hinge - 1, OUTLINE)
        put(x, hinge - 2, s["wood_dark"])
    return px


def draw_lock(style, reach):
    """reach: how far the bolt stands out of its housing, 0 (in) to 1 (across the door)."""
    s = STYLES[style]
    bolt_len = round((DOOR_W - HOUSING_W - 2) * reach)
    width = HOUSING_W + bolt_len
    px = [None] * (width * LOCK_H)

    def put(x, y, rgb):
        if 0 <= x < width and 0 <= y < LOCK_H:
            px[y * width + x] = rgb

    # The bolt: a round bar with a light top and dark underside, a knob to push it by.
    for x in range(bolt_len):
        for y in range(3, 8):
            rgb = {3: OUTLINE, 4: s["bolt_light"], 7: OUTLINE}.get(y, s["bolt"])
            if y == 6:
                rgb = s["bolt_dark"]
            put(x, y, rgb)
        if x == 0:
            for y in range(3, 8):
                put(x, y, OUTLINE)
    if bolt_len > 8:
        knob = bolt_len // 2
        for x in range(knob - 2, knob + 3):
            for y in range(0, 4):
                put(x, y, OUTLINE if x in (knob - 2, knob + 2) or y == 0 else s["bolt_light"])
    # The housing with its keyhole.
    for x in range(bolt_len, width):
        for y in range(LOCK_H):
            edge = x in (bolt_len, width - 1) or y in (0, LOCK_H - 1)
            rgb = OUTLINE if edge else (s["bolt_light"] if y == 1 else s["bolt"])
            put(x, y, rgb)
    kx = bolt_len + HOUSING_W // 2
    for y, half in ((3, 1), (4, 1), (5, 0), (6, 0), (7, 1)):
        for x in range(kx - half, kx + half + 1):
            put(x, y, OUTLINE)
    return px, width


def main():
    if len(sys.argv) != 7 or sys.argv[2] not in ("door", "lock") or sys.argv[3] not in STYLES:
        sys.exit("usage: make_door_art.py PAL.out door|lock shelf|adopt OUT_FOLDER X Y")
    palette = read_palette(sys.argv[1])
    painter = Painter(palette, KEY)
    what, style, out = sys.argv[2], sys.argv[3], sys.argv[4]
    at_x, at_y = int(sys.argv[5]), int(sys.argv[6])
    os.makedirs(out, exist_ok=True)
    frames = []  # (pixels, width, height, x, y)
    groups = []
    if what == "door":
        sequences = [("ShutA", [0]), ("OpenForwA", [25, 50, 70, 85]),
                     ("OpenBackA", [-25, -50, -70, -85]),
                     ("ShutForwA", [70, 45, 20, -8, 0]), ("ShutBackA", [-70, -45, -20, 8, 0])]
        for name, swings in sequences:
            first = len(frames)
            for swing in swings:
                frames.append((draw_door(style, swing), DOOR_W, DOOR_H, at_x, at_y))
            groups.append((name, first, len(frames) - 1))
    else:
        reaches = [1.0, 0.8, 0.6, 0.4, 0.2, 0.0]
        lock_y = at_y + LOCK_Y
        for name, steps in (("LockA", reaches[:1]), ("OpenA", reaches)):
            first = len(frames)
            for reach in steps:
                px, width = draw_lock(style, reach)
                # Anchored at the housing, which stays put at the door's right edge.
                frames.append((px, width, LOCK_H, at_x + DOOR_W - width, lock_y))
            groups.append((name, first, len(frames) - 1))
    lines = ["# Drawn by make_door_art.py; the frames' corners are in the owner's picture."]
    for name, first, last in groups:
        lines.append(f"group {name} {first}-{last}" if last > first else f"group {name} {first}")
    for i, (px, width, height, x, y) in enumerate(frames):
        write_bmp(os.path.join(out, f"frame_{i:03d}.bmp"), width, height,
                  [KEY if p is None else painter.index(p) for p in px], palette)
        lines.append(f"frame {i} at {x} {y}")
    with open(os.path.join(out, "groups.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
