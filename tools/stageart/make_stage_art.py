#!/usr/bin/env python3
"""Draws the stage's built-in art as 8-bit BMPs in the program palette.

    make_stage_art.py PAL.out OUT_FOLDER [ROOT_FOLDER]

Writes Logo.bmp: the default playpen wallpaper, a 48 x 48 tile of paw prints on a warm
light ground; and CUR/<1000 + type>.bmp: the hand cursors, 32 x 32 white gloves outlined in
black on the transparent key 253, whose file headers' reserved words hold the hot spot.
With a third argument, ROOT_FOLDER/art/autobuild/AdoptionBackground.bmp (soft squares
with hearts) and ToyboxBackground.bmp (wooden boards) are written too.
Resting shapes 0 to 7 differ in how far the fingers are curled; animation frames curl them
step by step between the shapes they lead from and to.
"""
import os
import sys

from stageart import read_palette, write_bmp


def paw(pixels, width, cx, cy, index):
    def disc(x0, y0, rx, ry):
        for y in range(int(y0 - ry) - 1, int(y0 + ry) + 2):
            for x in range(int(x0 - rx) - 1, int(x0 + rx) + 2):
                if ((x - x0) / rx) ** 2 + ((y - y0) / ry) ** 2 <= 1.0:
                    pixels[(y % width) * width + (x % width)] = index

    disc(cx, cy + 3, 5.5, 4.5)  # the pad
    for dx, dy in ((-6, -4), (-2, -8), (2, -8), (6, -4)):
        disc(cx + dx, cy + dy, 2.0, 2.6)  # the toes


WHITE, BLACK, KEY = 245, 244, 253
# How far each resting shape curls its four fingers (0 straight, 1 a fist) and the thumb.
RESTING = {0: (0.0, 0.0), 1: (0.3, 0.6), 2: (0.15, 0.2), 3: (0.5, 0.1), 4: (1.0, 1.0),
           5: (0.0, 0.8), 6: (0.6, 0.0), 7: (0.25, 0.5)}
ANIMATIONS = {20: (0, 0, 6), 40: (0, 5, 5), 60: (5, 0, 3), 80: (0, 4, 3), 120: (0, 2, 4),
              140: (2, 2, 7), 160: (0, 1, 3), 180: (1, 0, 3), 200: (0, 6, 5), 220: (2, 2, 10),
              240: (2, 3, 4), 260: (3, 3, 4), 280: (0, 0, 6), 300: (4, 4, 4), 320: (4, 4, 6),
              340: (4, 4, 6), 360: (4, 4, 5), 380: (0, 7, 6)}


def glove(curl, thumb, wiggle):
    size = 32
    mask = [[False] * size for _ in range(size)]

    def blob(x0, y0, x1, y1):
        for y in range(max(0, y0), min(size, y1)):
            for x in range(max(0, x0), min(size, x1)):
                mask[y][x] = True

    # The palm, rounded at the heel.
    for y in range(14, 29):
        inset = max(0, y - 25)
        blob(7 + inset, y, 23 - inset, y + 1)
    # Four fingers whose length shrinks as they curl; the index finger leads.
    for i, (x, full) in enumerate(((8, 12), (12, 13), (16, 12), (20, 10))):
        length = round(full * (1.0 - 0.75 * curl)) + (wiggle if i % 2 else 0)
        blob(x, 15 - length, x + 3, 15)
    # The thumb sticks out to the left, folding in as it curls.
    reach = round(6 * (1.0 - thumb))
    blob(7 - reach, 17, 8, 21)
    pixels = [KEY] * (size * size)
    for y in range(size):
        for x in range(size):
            if mask[y][x]:
                edge = any(not (0 <= x + dx < size and 0 <= y + dy < size and mask[y + dy][x + dx])
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                pixels[y * size + x] = BLACK if edge else WHITE
    return pixels


def cursors(palette, folder):
    import os
    os.makedirs(folder, exist_ok=True)
    hot = (9, 2)
    for kind, (curl, thumb) in RESTING.items():
        write_bmp(f"{folder}/{1000 + kind}.bmp", 32, 32, glove(curl, thumb, 0), palette, hot)
    for first, (start, end, count) in ANIMATIONS.items():
        a, b = RESTING[start], RESTING[end]
        for i in range(count):
            t = (i + 1) / (count + 1)
            curl = a[0] + (b[0] - a[0]) * t
            thumb = a[1] + (b[1] - a[1]) * t
            wiggle = (i % 3) - 1 if start == end else 0
            write_bmp(f"{folder}/{1000 + first + i}.bmp", 32, 32, glove(curl, thumb, wiggle),
                      palette, hot)


def backgrounds(palette, root):
    import os
    folder = f"{root}/art/autobuild"
    os.makedirs(folder, exist_ok=True)
    # Adoption centre: 32 x 32 checks of two light tints with a small heart in each light one.
    size = 32
    pixels = [0] * (size * size)
    heart = [".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."]
    for y in range(size):
        for x in range(size):
            pixels[y * size + x] = 150 if ((x // 16) + (y // 16)) % 2 == 0 else 160
    for hy, line in enumerate(heart):
        for hx, c in enumerate(line):
            if c == "#":
                pixels[(5 + hy) * size + 4 + hx] = 72
                pixels[(21 + hy) * size + 20 + hx] = 72
    write_bmp(f"{folder}/AdoptionBackground.bmp", size, size, pixels, palette)
    # Toy box: 64 x 24 boards with dark seams, offset on every other board, and grain.
    width, height = 64, 24
    pixels = [0] * (width * height)
    for y in range(height):
        board = y // 12
        for x in range(width):
            seam_x = (x + board * 32) % 64 == 0
            colour = 62 if (x * 7 + y * 3) % 23 else 64
            if y % 12 == 0 or seam_x:
                colour = 66
            pixels[y * width + x] = colour
    write_bmp(f"{folder}/ToyboxBackground.bmp", width, height, pixels, palette)


def main():
    palette = read_palette(sys.argv[1])
    os.makedirs(sys.argv[2], exist_ok=True)
    size = 48
    ground, shade, print_index = 10, 11, 43
    pixels = [ground] * (size * size)
    for y in range(size):
        for x in range(size):
            if (x + y) % 12 == 0:
                pixels[y * size + x] = shade
    paw(pixels, size, 12, 14, print_index)
    paw(pixels, size, 36, 38, print_index)
    write_bmp(f"{sys.argv[2]}/Logo.bmp", size, size, pixels, palette)
    cursors(palette, f"{sys.argv[2]}/CUR")
    if len(sys.argv) > 3:
        backgrounds(palette, sys.argv[3])


main()
