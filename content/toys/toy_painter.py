"""Shaded drawing of the toys' pictures in the program palette.

A picture is a list of shapes drawn bottom first. Every shape gives, for a point, the
surface normal there (or nothing where it doesn't cover), so that each is lit like the
program's sphere creatures: light from the upper left and the front, a soft highlight.
The picture is sampled three by three inside each pixel; a pixel at least half covered is
drawn, the others stay transparent (index 253), and the border of the drawn pixels is
outlined in a dark shade of the colour beside it, so edges stay clean against the
transparent key. Parts that lie over other parts can get a darker line where they meet.

A pose turns and squashes the whole picture about its centre (a ball that rolls, a toy that
lands); the light stays where it is.
"""
import math
import struct

KEY = 253
SAMPLES = 3
LIGHT = (-0.52, -0.62, 0.59)
_LEN = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / _LEN for c in LIGHT)
# The paint ramp: what the pot and brush draw their paint in, remapped to the chosen colour.
PAINT = range(80, 90)
# Shades the toys may use: the ramps and the extra colours, but not the paint ramp (a pot
# remaps it), the transparent key or the bare system colours at the end.
USABLE = [i for i in range(0, 249) if i not in PAINT and i != KEY]


def read_palette(path):
    colours = [(0, 0, 0)] * 256
    for line in open(path):
        parts = line.split()
        if len(parts) == 4 and parts[0].isdigit():
            colours[int(parts[0])] = tuple(int(p, 16) for p in parts[1:])
    return colours


def _unit(x, y, z):
    length = math.sqrt(x * x + y * y + z * z) or 1.0
    return (x / length, y / length, z / length)


class Material:
    """A surface: its colour, how glossy it is, and whether it is paint (drawn in the paint
    ramp only)."""

    def __init__(self, rgb, gloss=0.25, paint=False, matte=False, edge=True, glow=0.0,
                 rim=0.34):
        self.rgb = rgb
        self.rim = rim  # the outline's shade of the colour beside it
        self.gloss = gloss
        self.paint = paint
        self.matte = matte  # little shading: paper labels, printed marks
        self.edge = edge  # outlined where it lies over another part
        self.glow = glow  # lifts the shadowed side (translucent plastic, fur)

    def shade(self, n):
        lit = max(0.0, n[0] * LIGHT[0] + n[1] * LIGHT[1] + n[2] * LIGHT[2])
        if self.matte:
            k = 0.82 + 0.25 * lit
        else:
            k = 0.42 + self.glow + (0.78 - self.glow) * lit
        # The highlight: the reflection of the light towards the viewer.
        r = 2 * lit * n[2] - LIGHT[2]
        spec = self.gloss * max(0.0, r) ** 14 * 255
        return tuple(min(255.0, c * k + spec) for c in self.rgb)


class Shape:
    def __init__(self, material):
        self.material = material
        self.box = (-1e9, -1e9, 1e9, 1e9)  # left, top, right, bottom: nothing covered outside

    def normal(self, x, y):
        raise NotImplementedError


class Ellipse(Shape):
    """A lit ellipsoid seen from the front, turned by rot degrees; round < 1 flattens its
    bulge (a cushion, a dish's contents)."""

    def __init__(self, material, cx, cy, rx, ry, rot=0.0, round=1.0, hole=None):
        super().__init__(material)
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.c, self.s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        self.round = round
        self.hole = hole  # (cx, cy, rx, ry) left uncovered
        reach = max(rx, ry)
        self.box = (cx - reach, cy - reach, cx + reach, cy + reach)

    def normal(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        u = (dx * self.c + dy * self.s) / self.rx
        v = (-dx * self.s + dy * self.c) / self.ry
        d = u * u + v * v
        if d > 1.0:
            return None
        if self.hole:
            hx, hy, hrx, hry = self.hole
            if ((x - hx) / hrx) ** 2 + ((y - hy) / hry) ** 2 < 1.0:
                return None
        u, v = u * self.round, v * self.round
        nx, ny = u * self.c - v * self.s, u * self.s + v * self.c
        return _unit(nx, ny, math.sqrt(max(0.0, 1.0 - d * self.round * self.round)))


class Capsule(Shape):
    """A rod from (x0, y0) to (x1, y1), its radius going from r0 to r1, rounded at both
    ends."""

    def __init__(self, material, x0, y0, x1, y1, r0, r1=None):
        super().__init__(material)
        self.a = (x0, y0)
        self.b = (x1, y1)
        self.r0, self.r1 = r0, (r0 if r1 is None else r1)
        self.len2 = (x1 - x0) ** 2 + (y1 - y0) ** 2 or 1e-9
        reach = max(self.r0, self.r1)
        self.box = (min(x0, x1) - reach, min(y0, y1) - reach, max(x0, x1) + reach,
                    max(y0, y1) + reach)

    def normal(self, x, y):
        (ax, ay), (bx, by) = self.a, self.b
        t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / self.len2
        t = min(1.0, max(0.0, t))
        px, py = ax + t * (bx - ax), ay + t * (by - ay)
        r = self.r0 + t * (self.r1 - self.r0)
        dx, dy = x - px, y - py
        d2 = dx * dx + dy * dy
        if d2 > r * r:
            return None
        return _unit(dx / r, dy / r, math.sqrt(max(0.0, 1.0 - d2 / (r * r))))


class Box(Shape):
    """A rectangle with rounded corners whose edges curve away over bevel pixels, like a
    padded or moulded block."""

    def __init__(self, material, left, top, right, bottom, radius=2.0, bevel=3.0):
        super().__init__(material)
        self.l, self.t, self.r, self.b = left, top, right, bottom
        self.radius = max(0.01, radius)
        self.bevel = max(0.01, bevel)
        self.box = (left, top, right, bottom)

    def normal(self, x, y):
        # Distance inside the rounded rectangle.
        cx = min(max(x, self.l + self.radius), self.r - self.radius)
        cy = min(max(y, self.t + self.radius), self.b - self.radius)
        dx, dy = x - cx, y - cy
        corner = math.sqrt(dx * dx + dy * dy)
        if corner > self.radius:
            return None
        inside = min(x - self.l, self.r - x, y - self.t, self.b - y)
        if corner > 0:
            inside = min(inside, self.radius - corner)
        if inside >= self.bevel:
            return (0.0, 0.0, 1.0)
        # Tilted outwards towards the nearest edge.
        near = min((x - self.l, (-1, 0)), (self.r - x, (1, 0)), (y - self.t, (0, -1)),
                   (self.b - y, (0, 1)))
        ex, ey = near[1]
        if corner > 0 and self.radius - corner <= near[0]:
            ex, ey = dx / corner, dy / corner
        k = 1.0 - inside / self.bevel
        return _unit(ex * k, ey * k, 1.0 - 0.6 * k)


class Polygon(Shape):
    """A flat piece facing the way normal gives."""

    def __init__(self, material, points, normal=(0.0, 0.0, 1.0)):
        super().__init__(material)
        self.points = points
        self.n = _unit(*normal)
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def normal(self, x, y):
        return self.n if inside_polygon(self.points, x, y) else None


class Cylinder(Shape):
    """An upright drum seen a little from above: its side from the top ellipse's centre
    line down to the bottom ellipse, rounded across; taper makes it narrower at the
    bottom (a bowl) or the top."""

    def __init__(self, material, cx, top, bottom, rx_top, rx_bottom, ry):
        super().__init__(material)
        self.cx, self.top, self.bottom = cx, top, bottom
        self.rt, self.rb, self.ry = rx_top, rx_bottom, ry
        reach = max(rx_top, rx_bottom)
        self.box = (cx - reach, top, cx + reach, bottom + ry)

    def normal(self, x, y):
        if y < self.top:
            return None
        t = min(1.0, (y - self.top) / max(1e-6, self.bottom - self.top))
        rx = self.rt + (self.rb - self.rt) * t
        u = (x - self.cx) / rx
        if abs(u) > 1.0:
            return None
        # The bottom is the lower half of an ellipse.
        if y > self.bottom:
            v = (y - self.bottom) / self.ry
            if u * u + v * v > 1.0:
                return None
        return _unit(u, 0.15 * (self.rb - self.rt) / max(1.0, rx),
                     math.sqrt(max(0.0, 1.0 - u * u)))


class Decal(Shape):
    """A marking on another shape (a stripe, a print, a weave): lit with that shape's
    normal wherever test(x, y) holds."""

    def __init__(self, material, base, test):
        super().__init__(material)
        self.base = base
        self.test = test
        self.box = base.box

    def normal(self, x, y):
        if not self.test(x, y):
            return None
        return self.base.normal(x, y)


def inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


class Bolster(Shape):
    """A plump tube laid round an ellipse on the floor and seen a little from above (a pet
    bed's rim): a sphere swept round the floor ellipse, lifted by its own radius so that it
    rests on the floor, the nearest part covering the rest. dip thins it towards the front,
    where the pet steps in. part "back" keeps the far side (from the ends back), "front"
    the rest, so that what lies inside can be drawn between them."""

    STEPS = 96

    def __init__(self, material, cx, cy, rx, ry, tube, dip=0.0, part=None, split=-0.6):
        super().__init__(material)
        self.cx, self.cy, self.rx, self.ry, self.tube, self.dip = cx, cy, rx, ry, tube, dip
        self.part, self.split = part, split
        # How far the ellipse's front lies nearer than its centre, for a view from above.
        self.reach = math.sqrt(max(0.0, rx * rx - ry * ry))
        self.path = []
        for i in range(self.STEPS):
            a = 2 * math.pi * i / self.STEPS
            r = tube * (1.0 - dip * max(0.0, math.sin(a)) ** 2)
            self.path.append((cx + rx * math.cos(a), cy + ry * math.sin(a) - r, r,
                              math.sin(a)))
        self.box = (cx - rx - tube, cy - ry - 2 * tube, cx + rx + tube, cy + ry)

    def hit(self, x, y):
        """The normal at (x, y) and how far round the ellipse (radians) the part seen
        there lies, or None."""
        best, found = None, None
        for i, (px, py, r, depth) in enumerate(self.path):
            dx, dy = (x - px) / r, (y - py) / r
            d = dx * dx + dy * dy
            if d > 1.0:
                continue
            z = math.sqrt(1.0 - d)
            near = depth * self.reach + z * r
            if best is None or near > best:
                best, found = near, (dx, dy, z, depth, i)
        if found is None:
            return None
        dx, dy, z, depth, i = found
        if self.part == "back" and depth > self.split:
            return None
        if self.part == "front" and depth <= self.split:
            return None
        return _unit(dx, dy, z), 2 * math.pi * i / self.STEPS

    def normal(self, x, y):
        found = self.hit(x, y)
        return found[0] if found else None


class Pose:
    """Turns (degrees, clockwise) and scales a picture about its centre."""

    def __init__(self, turn=0.0, sx=1.0, sy=1.0, dx=0.0, dy=0.0):
        self.turn, self.sx, self.sy, self.dx, self.dy = turn, sx, sy, dx, dy

    def key(self):
        return (round(self.turn, 3), self.sx, self.sy, self.dx, self.dy)


class Quantiser:
    """Nearest palette entries, remembered by colour."""

    def __init__(self, palette):
        self.palette = palette
        self.cache = {}

    def index(self, rgb, paint=False):
        r, g, b = (max(0, min(255, int(c))) for c in rgb)
        key = (r >> 2, g >> 2, b >> 2, paint)
        found = self.cache.get(key)
        if found is None:
            best, found = None, 0
            for i in (PAINT if paint else USABLE):
                pr, pg, pb = self.palette[i]
                d = 2 * (pr - r) ** 2 + 4 * (pg - g) ** 2 + 3 * (pb - b) ** 2
                if best is None or d < best:
                    best, found = d, i
            self.cache[key] = found
        return found


def render(shapes, width, height, quantiser, pose=None):
    """The picture as width x height palette indices, row by row from the top."""
    pose = pose or Pose()
    c, s = math.cos(math.radians(-pose.turn)), math.sin(math.radians(-pose.turn))
    nc, ns = math.cos(math.radians(pose.turn)), math.sin(math.radians(pose.turn))
    half_w, half_h = width / 2.0, height / 2.0
    order = list(reversed(list(enumerate(shapes))))
    top = [-1] * (width * height)
    colour = [None] * (width * height)
    paint = [False] * (width * height)
    step = 1.0 / SAMPLES
    for py in range(height):
        for px in range(width):
            hits = 0
            acc = [0.0, 0.0, 0.0]
            paint_hits = 0
            first = {}
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    # From the frame to the picture's own coordinates.
                    fx = px + (sx + 0.5) * step - half_w - pose.dx
                    fy = py + (sy + 0.5) * step - half_h - pose.dy
                    ox = (fx * c - fy * s) / pose.sx
                    oy = (fx * s + fy * c) / pose.sy
                    for number, shape in order:
                        l, t, r, b = shape.box
                        if ox < l or ox > r or oy < t or oy > b:
                            continue
                        n = shape.normal(ox, oy)
                        if n is None:
                            continue
                        # The light stays put while the picture turns.
                        n = (n[0] * nc - n[1] * ns, n[0] * ns + n[1] * nc, n[2])
                        rgb = shape.material.shade(n)
                        acc[0] += rgb[0]
                        acc[1] += rgb[1]
                        acc[2] += rgb[2]
                        hits += 1
                        if shape.material.paint:
                            paint_hits += 1
                        first[number] = first.get(number, 0) + 1
                        break
            if hits * 2 < SAMPLES * SAMPLES:
                continue
            at = py * width + px
            top[at] = max(first.items(), key=lambda item: (item[1], item[0]))[0]
            colour[at] = (acc[0] / hits, acc[1] / hits, acc[2] / hits)
            paint[at] = paint_hits * 2 >= hits
    out = [KEY] * (width * height)
    for py in range(height):
        for px in range(width):
            at = py * width + px
            if top[at] < 0:
                continue
            rgb = colour[at]
            neighbours = []
            for nx, ny in ((px - 1, py), (px + 1, py), (px, py - 1), (px, py + 1)):
                inside = 0 <= nx < width and 0 <= ny < height
                neighbours.append(top[ny * width + nx] if inside else -1)
            if -1 in neighbours:
                rgb = tuple(v * shapes[top[at]].material.rim for v in rgb)
            elif shapes[top[at]].material.edge and any(
                    0 <= n < top[at] and shapes[n].material.edge for n in neighbours):
                rgb = tuple(v * 0.62 for v in rgb)
            out[at] = quantiser.index(rgb, paint[at])
    return out


def write_bmp(path, width, height, pixels, palette):
    row_bytes = (width + 3) & ~3
    image = bytearray()
    for y in reversed(range(height)):
        row = bytes(pixels[y * width:(y + 1) * width])
        image += row + bytes(row_bytes - width)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(image), 2835, 2835,
                       256, 0)
    with open(path, "wb") as out:
        out.write(header + info + table + image)
