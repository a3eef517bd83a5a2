"""What the stage-art generators share: the program palette, the nearest palette entry of a
colour, a canvas to draw on, and writing an 8-bit Windows bitmap as the filmstrip packer
reads it."""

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


class Canvas:
    """Pixels of any kind (colours, indices), fill for those never drawn."""

    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def get(self, x, y):
        return self.px[y * self.w + x]

    def fill(self, l, t, r, b, c):
        for y in range(max(t, 0), min(b, self.h)):
            for x in range(max(l, 0), min(r, self.w)):
                self.px[y * self.w + x] = c

    def frame(self, l, t, r, b, c):
        self.fill(l, t, r, t + 1, c)
        self.fill(l, b - 1, r, b, c)
        self.fill(l, t, l + 1, b, c)
        self.fill(r - 1, t, r, b, c)

    def disc(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= y + 0.5 < y1) or (y1 <= y + 0.5 < y0):
                    xs.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(int(steps) + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.fill(x - width // 2, y - width // 2, x - width // 2 + width,
                      y - width // 2 + width, c)

    def crop(self, l, t, r, b):
        out = type(self)(r - l, b - t)
        for y in range(t, b):
            out.px[(y - t) * out.w:(y - t + 1) * out.w] = self.px[y * self.w + l:y * self.w + r]
        return out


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
