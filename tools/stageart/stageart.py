"""What the stage-art generators share: the program palette, the nearest palette entry of a
colour, and writing an 8-bit Windows bitmap as the filmstrip packer reads it."""

import struct


def read_palette(path):
    """The 256 colours of a palette text (index and three hex components a line)."""
    colours = [(0, 0, 0)] * 256
    for line in open(path):
        parts = line.split()
        if len(parts) == 4 and parts[0].isdigit():
            colours[int(parts[0])] = tuple(int(p, 16) for p in parts[1:])
    return colours


class Painter:
    """Maps colours to the palette's nearest entry, never the transparent key."""

    def __init__(self, palette, key):
        self.palette = palette
        self.usable = [i for i in range(10, 250) if i != key]
        self.cache = {}

    def index(self, rgb):
        if rgb not in self.cache:
            self.cache[rgb] = min(self.usable, key=lambda i: sum(
                (a - b) ** 2 for a, b in zip(self.palette[i], rgb)))
        return self.cache[rgb]


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def write_bmp(path, width, height, pixels, palette, hot=(0, 0)):
    """pixels: palette indices, top row first. hot: a cursor's hot spot, kept in the
    header's reserved words."""
    row_bytes = (width + 3) & ~3
    image = bytearray()
    for y in reversed(range(height)):
        row = bytes(pixels[y * width:(y + 1) * width])
        image += row + bytes(row_bytes - width)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), hot[0], hot[1], offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(image), 2835, 2835,
                       len(palette), 0)
    with open(path, "wb") as out:
        out.write(header + info + table + image)
