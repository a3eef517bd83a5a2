"""What each toy looks like: functions that return a picture (width, height, shapes) with
its centre at (0, 0), the point by which the toy is held.

Sizes follow how the toys meet the pets: a ball fits a mouth, a basket holds a curled-up
pet, a scratching post stands as tall as a sitting cat.
"""
import math
import random

from toy_painter import Box, Capsule, Cylinder, Decal, Ellipse, Material, Polygon, Ring, \
    inside_polygon

# ---- colours ----------------------------------------------------------------------------

WHITE = (238, 236, 230)
CREAM = (236, 222, 188)
SILVER = (196, 202, 210)
DARK = (52, 40, 34)
WOOD = (150, 98, 52)
WOOD_DARK = (104, 64, 34)
GOLD = (226, 178, 46)


def mat(rgb, **kw):
    return Material(rgb, **kw)


def lighter(rgb, k=1.25):
    return tuple(min(255, c * k) for c in rgb)


def darker(rgb, k=0.7):
    return tuple(c * k for c in rgb)


def star_points(cx, cy, outer, inner, turn=0.0, points=5):
    out = []
    for i in range(points * 2):
        a = math.radians(turn) + i * math.pi / points - math.pi / 2
        r = outer if i % 2 == 0 else inner
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def in_ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


# ---- balls ------------------------------------------------------------------------------

def star_ball(r=19):
    """Starbounce: a yellow rubber ball with three red stars."""
    base = Ellipse(mat((244, 204, 40), gloss=0.5), 0, 0, r, r)
    shapes = [base]
    stars = [star_points(r * 0.52 * math.cos(math.radians(a)), r * 0.52 * math.sin(math.radians(a)),
                         r * 0.36, r * 0.15, a) for a in (-90, 30, 150)]
    red = mat((222, 44, 36), gloss=0.4, edge=False)
    for points in stars:
        shapes.append(Decal(red, base, lambda x, y, p=points: inside_polygon(p, x, y)))
    return 2 * r + 2, 2 * r + 2, shapes


def duo_ball(r=19):
    """Duobounce: a rubber ball quartered in purple and white."""
    base = Ellipse(mat((120, 64, 170), gloss=0.5), 0, 0, r, r)
    white = mat(WHITE, gloss=0.5, edge=False)
    shapes = [base, Decal(white, base, lambda x, y: x * y > 0)]
    seam = mat((70, 40, 96), edge=False)
    shapes.append(Decal(seam, base, lambda x, y: abs(x) < 0.8 or abs(y) < 0.8))
    return 2 * r + 2, 2 * r + 2, shapes


def yarn_ball(r=16):
    """Skeinlet: a ball of rust-red wool, its strands wound round it in two crossing
    windings, the colour of the strand it trails; a loose end hangs from it."""
    wool = mat((196, 58, 16), gloss=0.15)
    base = Ellipse(wool, 0, 0, r, r)
    shapes = [base]
    groove = mat((118, 28, 4), gloss=0.0, edge=False)

    def winding(angle, bulge):
        # Strands run round the ball, bowed like lines of latitude seen at a slant.
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

        def on(x, y):
            u, v = x * c + y * s, -x * s + y * c
            v += bulge * (u / r) ** 2 * r * 0.35
            return v % 3.4 < 1.0

        return on

    half = lambda side: (lambda x, y: (x - 0.3 * y > 0) == side)
    for angle, bulge, side in ((30, 1.0, True), (-60, -1.0, False)):
        test = winding(angle, bulge)
        shapes.append(Decal(groove, base, lambda x, y, t=test, h=half(side): t(x, y) and h(x, y)))
    shapes.append(Capsule(wool, r * 0.55, r * 0.8, r * 0.95, r * 1.0, 1.1))
    return 2 * r + 4, 2 * r + 4, shapes


def jingle_ball(r=15):
    """Chimeorb: a silvery cat ball pierced with holes, a golden bell showing in one."""
    base = Ellipse(mat((226, 228, 236), gloss=0.7), 0, 0, r, r)
    shapes = [base]
    hole = mat((40, 36, 52), edge=False)
    holes = [(0.0, 0.0)] + [(r * 0.62 * math.cos(math.radians(a)), r * 0.62 *
                             math.sin(math.radians(a))) for a in range(0, 360, 60)]
    for i, (hx, hy) in enumerate(holes):
        size = r * (0.24 if i == 0 else 0.2)
        shapes.append(Decal(hole, base, in_ellipse(hx, hy, size, size)))
    bell = mat(GOLD, gloss=0.8, edge=False)
    shapes.append(Decal(bell, base, in_ellipse(-r * 0.05, r * 0.05, r * 0.15, r * 0.15)))
    return 2 * r + 2, 2 * r + 2, shapes


def fur_clump(turn=0.0):
    """Furclump: a soft grey-brown tangle of cat hair, tufts sticking out all round; fur has
    no hard edge, so its outline is a soft shade."""
    fur = mat((160, 140, 118), gloss=0.03, glow=0.14, rim=0.58)
    light = mat((196, 178, 156), gloss=0.02, glow=0.16, edge=False)
    dark = mat((118, 100, 84), gloss=0.0, glow=0.1, edge=False)
    shapes = []
    scatter = random.Random(26)
    for i in range(14):
        a = turn + i * 360 / 14 + scatter.uniform(-8, 8)
        r = math.radians(a)
        reach = scatter.uniform(8.5, 11.5)
        shapes.append(Ellipse(fur, reach * math.cos(r), reach * 0.78 * math.sin(r),
                              scatter.uniform(2.6, 4.2), scatter.uniform(1.3, 2.0), rot=a))
    body = Ellipse(fur, 0, 0, 9.5, 7.5, round=0.8)
    shapes.append(body)
    for i in range(6):
        a = math.radians(turn + i * 60 + 15)
        x0, y0 = 4.5 * math.cos(a), 3.2 * math.sin(a)
        shapes.append(Decal(dark if i % 2 else light, body,
                            lambda x, y, x0=x0, y0=y0, a=a: abs((x - x0) * math.sin(a + 1.3) -
                                                                (y - y0) * math.cos(a + 1.3)) < 0.6
                            and math.hypot(x - x0, y - y0) < 4.5))
    return 34, 28, shapes


# ---- the paint pot and its brush ----------------------------------------------------------

PAINT = mat((170, 40, 20), gloss=0.6, paint=True)
PAINT_FLAT = mat((170, 40, 20), gloss=0.6, paint=True, edge=False)


def paint_pot(brush=False, slosh=0):
    """Dyepail and Tintkeg: a tin of paint with a drip down its label; with its brush, the
    handle leans out of the paint."""
    tin = mat(SILVER, gloss=0.7)
    shapes = []
    body = Cylinder(tin, 0, -8, 14, 15, 15, 4)
    shapes.append(body)
    label = mat((238, 232, 214), matte=True, edge=False)
    shapes.append(Decal(label, body, lambda x, y: -2 <= y <= 10))
    shapes.append(Decal(mat(SILVER, gloss=0.7, edge=False), body,
                        lambda x, y: abs(y - (-4.5)) < 0.6 or abs(y - 12.5) < 0.6))
    shapes.append(Decal(PAINT_FLAT, body, in_ellipse(5, 4, 5, 4)))
    shapes.append(Ellipse(mat(lighter(SILVER, 1.1), gloss=0.8), 0, -8, 15, 4.5,
                          hole=(0, -8, 12.5, 3.4)))
    shapes.append(Ellipse(PAINT, slosh * 0.8, -8, 12.8, 3.6, round=0.35))
    shapes.append(Capsule(PAINT, -9, -6, -9, 3, 1.7, 2.1))
    shapes.append(Ellipse(PAINT, -9, 4, 2.4, 2.8))
    if brush:
        shapes.append(Capsule(mat(WOOD, gloss=0.3), 3, -11, 11, -34, 2.2, 2.6))
        shapes.append(Ellipse(mat(WOOD_DARK, gloss=0.3), 11.5, -35, 3, 3))
        shapes.append(Capsule(mat(SILVER, gloss=0.8), 2, -9, 4, -14, 3, 3))
    return 36, (58 if brush else 40), shapes


def paint_brush(bend=0.0):
    """The pot's brush: its painted tip 18 left of and 10 above its centre, where it
    paints; the wooden handle runs down to the right."""
    shapes = [Capsule(mat(WOOD, gloss=0.35), -2, -1, 18, 11, 2.2, 2.8),
              Ellipse(mat(WOOD_DARK, gloss=0.3), 19, 11.6, 3.2, 3.2),
              Capsule(mat(SILVER, gloss=0.8), -8, -4.5, -2, -1, 3.2, 3.0),
              Capsule(PAINT, -18 + bend, -10 - bend * 0.3, -9, -5, 1.4, 3.6)]
    return 48, 36, shapes


# ---- treat boxes and treats ---------------------------------------------------------------

TREAT_STYLES = {
    # box colour, its lid, the treat drawn on its label
    "B": ((178, 44, 40), (230, 196, 80), "jerky"),
    "O": ((236, 236, 232), (70, 120, 200), "bone"),
    "C": ((152, 96, 52), (236, 150, 44), "drumstick"),
    "F": ((240, 200, 50), (50, 120, 200), "fish"),
}


def treat_shapes(kind, sx=0.0, sy=0.0, k=1.0, edge=True):
    """A treat's parts, centred at (sx, sy) and scaled by k."""
    def P(x, y):
        return sx + x * k, sy + y * k

    shapes = []
    if kind == "jerky":
        meat = mat((136, 58, 40), gloss=0.35, edge=edge)
        pts = [(-10, 1), (-5, -2), (0, 1), (5, -2), (10, 1)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            a, b = P(x0, y0), P(x1, y1)
            shapes.append(Capsule(meat, a[0], a[1], b[0], b[1], 2.8 * k))
        fat = mat((196, 120, 96), gloss=0.2, edge=False)
        for x0, y0 in pts[1:-1]:
            c = P(x0, y0)
            shapes.append(Ellipse(fat, c[0] - 0.5 * k, c[1], 1.1 * k, 0.8 * k))
    elif kind == "bone":
        biscuit = mat((212, 172, 112), gloss=0.15, edge=edge)
        a, b = P(-7, 0), P(7, 0)
        shapes.append(Capsule(biscuit, a[0], a[1], b[0], b[1], 2.6 * k))
        for x in (-8.5, 8.5):
            for y in (-2.4, 2.4):
                c = P(x, y)
                shapes.append(Ellipse(biscuit, c[0], c[1], 2.9 * k, 2.9 * k))
    elif kind == "drumstick":
        bone = mat(WHITE, gloss=0.3, edge=edge)
        a, b = P(2, 0), P(10, 0)
        shapes.append(Capsule(bone, a[0], a[1], b[0], b[1], 1.5 * k))
        for y in (-1.6, 1.6):
            c = P(10.5, y)
            shapes.append(Ellipse(bone, c[0], c[1], 1.9 * k, 1.9 * k))
        c = P(-3, 0)
        shapes.append(Ellipse(mat((214, 132, 58), gloss=0.35, edge=edge), c[0], c[1], 8 * k,
                              5.2 * k, rot=-8))
    else:  # fish
        body = mat((238, 146, 54), gloss=0.3, edge=edge)
        tail = [P(6, 0), P(11, -4.5), P(11, 4.5)]
        shapes.append(Polygon(body, tail, (0.3, 0, 1)))
        c = P(-1.5, 0)
        shapes.append(Ellipse(body, c[0], c[1], 8.5 * k, 4.4 * k))
        e = P(-6, -1)
        shapes.append(Ellipse(mat(DARK, edge=False), e[0], e[1], 0.9 * k, 0.9 * k))
        g = P(-3, 0)
        shapes.append(Capsule(mat((196, 100, 40), edge=False), g[0], g[1] - 2.5 * k, g[0],
                              g[1] + 2.5 * k, 0.45 * k))
    return shapes


def treat(kind):
    return 26, 16, treat_shapes(kind)


def treat_box(letter):
    """A treat box: a printed carton with its lid open and a treat peeking out."""
    colour, lid, kind = TREAT_STYLES[letter]
    box = mat(colour, gloss=0.25)
    shapes = []
    shapes.append(Polygon(mat(darker(colour, 0.75)), [(15, -8), (20, -14), (20, 16), (15, 22)],
                          (1, 0, 0.45)))
    front = Box(box, -17, -8, 15, 22, radius=2, bevel=2)
    shapes.append(front)
    # The open top: the dark inside, a treat, and the lid folded back.
    shapes.append(Polygon(mat(lid, gloss=0.3), [(-12, -14), (20, -14), (17, -24), (-15, -24)],
                          (0, -0.3, 1)))
    shapes.append(Polygon(mat((58, 40, 30)), [(-17, -8), (15, -8), (20, -14), (-12, -14)],
                          (0, -1, 0.7)))
    shapes += treat_shapes(kind, 1, -13, 0.8)
    label = mat((246, 242, 232), matte=True, edge=False)
    shapes.append(Decal(label, front, in_ellipse(-1, 8, 12, 9)))
    shapes += treat_shapes(kind, -1, 8, 0.75, edge=False)
    shapes.append(Decal(mat(lid, edge=False), front, lambda x, y: 18.5 <= y))
    return 42, 50, shapes


# ---- the wand and its pom-pom -------------------------------------------------------------

def wand(lean=0.0):
    """Flitwand: a yellow rod with a red grip; its tip, where the string is tied, 1 left of
    and 15 above its centre."""
    shapes = [Capsule(mat((238, 206, 48), gloss=0.5), -1, -15, 12 + lean, 15, 1.6, 1.9),
              Capsule(mat((200, 44, 40), gloss=0.4), 9 + lean * 0.8, 8, 13 + lean, 17, 3.0),
              Ellipse(mat(GOLD, gloss=0.8), -1, -15, 2.4, 2.4)]
    return 40, 40, shapes


def pompom(ruffle=0.0, k=1.0):
    """The wand's pom-pom: a fluffy blue ball ringed with tufts."""
    fluff = mat((70, 110, 220), gloss=0.1, glow=0.12)
    shapes = []
    for i in range(10):
        a = math.radians(i * 36 + ruffle * 18)
        shapes.append(Ellipse(fluff, 7.5 * k * math.cos(a), 7.5 * k * math.sin(a), 3.6 * k,
                              3.6 * k))
    shapes.append(Ellipse(fluff, 0, 0, 8 * k, 8 * k))
    tip = mat((150, 180, 246), gloss=0.0, edge=False)
    for i in range(5):
        a = math.radians(i * 72 + 20 + ruffle * 25)
        shapes.append(Ellipse(tip, 4 * k * math.cos(a), 4 * k * math.sin(a), 1.1 * k, 1.1 * k))
    return round(24 * k), round(24 * k), shapes


def wand_with_pompom():
    _, _, rod = wand()
    string = mat((60, 60, 70), edge=False)
    shapes = rod + [Capsule(string, -1, -15, -9, 2, 0.5)]
    _, _, pom = pompom(0.0, 0.55)
    for s in pom:
        _shift(s, -10, 6)
    return 40, 40, shapes + pom


def _shift(shape, dx, dy):
    """Moves a shape made at the origin."""
    if isinstance(shape, Ellipse):
        shape.cx += dx
        shape.cy += dy
        if shape.hole:
            hx, hy, hrx, hry = shape.hole
            shape.hole = (hx + dx, hy + dy, hrx, hry)
    elif isinstance(shape, Capsule):
        shape.a = (shape.a[0] + dx, shape.a[1] + dy)
        shape.b = (shape.b[0] + dx, shape.b[1] + dy)
    l, t, r, b = shape.box
    shape.box = (l + dx, t + dy, r + dx, b + dy)


# ---- sprays and their mist -------------------------------------------------------------------

def trigger_bottle():
    """Mistflask: a blue plastic spray bottle with a white trigger head, its nozzle at the
    top left, where the water mist comes out."""
    plastic = mat((84, 146, 228), gloss=0.7, glow=0.16)
    white = mat(WHITE, gloss=0.5)
    shapes = [Box(plastic, -11, -8, 11, 28, radius=5, bevel=5),
              Ellipse(plastic, 0, -8, 11, 5),
              Box(white, -4.5, -17, 4.5, -9, radius=1, bevel=1.5),
              Box(white, -8, -28, 9, -16, radius=3, bevel=2.5),
              Box(white, -17, -25, -7, -20, radius=1.5, bevel=1.5),
              Capsule(white, -9, -15, -6, -4, 1.8, 1.5)]
    body = shapes[0]
    shapes.append(Decal(mat((246, 246, 240), matte=True, edge=False), body,
                        lambda x, y: 6 <= y <= 17))
    shapes.append(Decal(mat((52, 110, 220), gloss=0.5, edge=False), body,
                        lambda x, y: ((x / 3.2) ** 2 + ((y - 12.5) / 3.6) ** 2 <= 1.0 and y >= 10)
                        or ((x / 2.0) ** 2 <= max(0.0, (12.5 - y) / 3.5) and 9 <= y < 12.5)))
    return 36, 60, shapes


def aerosol_can():
    """Bugmist: a white flea spray can with a green cap, its nozzle on the cap's left."""
    can = mat(WHITE, gloss=0.75)
    green = mat((60, 160, 80), gloss=0.5)
    body = Cylinder(can, 0, -14, 20, 11, 11, 3.5)
    shapes = [body, Ellipse(mat(lighter(SILVER, 1.05), gloss=0.8), 0, -14, 11, 5),
              Box(green, -6, -26, 6, -16, radius=2, bevel=2),
              Box(mat(DARK, gloss=0.4), -10, -24, -5, -20.5, radius=1, bevel=1)]
    shapes.append(Decal(mat((60, 160, 80), gloss=0.4, edge=False), body,
                        lambda x, y: -6 <= y <= 14))
    # The label's mark: a bug in a red ring, struck through.
    shapes.append(Decal(mat(WHITE, matte=True, edge=False), body, in_ellipse(0, 4, 7, 7)))
    shapes.append(Decal(mat((50, 40, 36), matte=True, edge=False), body,
                        lambda x, y: in_ellipse(0, 5, 2.6, 3.4)(x, y) or in_ellipse(0, 1, 1.8,
                                                                                      1.6)(x, y)
                        or (abs(abs(x) - 2.8) < 0.6 and 2 < y < 8)))
    shapes.append(Decal(mat((220, 40, 36), matte=True, edge=False), body,
                        lambda x, y: (5.2 <= math.hypot(x, y - 4) <= 7.0)
                        or (abs((x + (y - 4)) / 1.414) < 0.9 and math.hypot(x, y - 4) < 6)))
    return 30, 54, shapes


def mist(step, steps, width, height, tint):
    """A puff of droplets from the nozzle, at the right end, that spreads to the left in a
    widening cone, then thins out."""
    # Outlined in a paler shade: a droplet is no pebble.
    drop = mat(tint, gloss=0.4, glow=0.25, edge=False, rim=0.8)
    cloud = mat(lighter(tint, 1.04), gloss=0.1, glow=0.3, edge=False, rim=0.85)
    shapes = []
    # A fixed scatter, the same in every frame, that the puff reveals and then thins.
    scatter = random.Random(1017)
    reach = min(1.0, (step + 1.5) / (steps - 1))
    nozzle_x = width / 2 - 4
    for i in range(70):
        u = scatter.random() ** 0.8
        v = scatter.random() * 2 - 1
        keep = scatter.random()
        if u > reach or (step >= steps - 2 and keep < (0.45 if step == steps - 2 else 0.75)):
            continue
        x = nozzle_x - u * (width - 10)
        y = v * (2 + u * (height / 2 - 6))
        r = 0.9 + u * 2.0 * (0.6 + keep * 0.6)
        shapes.append(Ellipse(cloud if i % 4 == 0 and u > 0.3 else drop, x, y,
                              r * (1.6 if i % 4 == 0 and u > 0.3 else 1.0),
                              r * (1.3 if i % 4 == 0 and u > 0.3 else 1.0)))
    return width, height, shapes


# ---- bowls ------------------------------------------------------------------------------------

def kibble_mound(level, cx, cy, rx, ry):
    """Dry food heaped in a bowl, round pellets on a darker bed: lower and smaller at each
    eaten level; none at 5."""
    if level >= 5:
        return []
    bed = mat((96, 56, 28), gloss=0.1)
    pellet = mat((160, 100, 50), gloss=0.45)
    k = 1.0 - level * 0.17
    height = (4 - level) * 1.3 + 1.5
    mound_rx, mound_ry = rx * k, ry * k + height
    mound_cy = cy - height * 0.8
    shapes = [Ellipse(bed, cx, mound_cy, mound_rx, mound_ry, round=0.7)]
    scatter = random.Random(41)
    for _ in range(60):
        u, v = scatter.uniform(-1, 1), scatter.uniform(-1, 1)
        if u * u + v * v > 0.85:
            continue
        # Pellets sit on the mound's surface, smaller towards its far side.
        x, y = cx + u * mound_rx, mound_cy + v * mound_ry
        r = 1.6 + 0.4 * (v + 1)
        shapes.append(Ellipse(pellet, x, y, r * 1.15, r * 0.9))
    return shapes


def food_dish(colour, style, level=0, front=False):
    """A pet's food dish: a deep glazed bowl (style "deep") or a low one with a paw print on
    its side (style "low"), with dry food that goes down five stages."""
    glaze = mat(colour, gloss=0.65)
    rim = mat(lighter(colour, 1.15), gloss=0.7)
    inside = mat(darker(colour, 0.55), gloss=0.3)
    if style == "deep":
        w, h, top, bottom, rt, rb, ry = 60, 32, -5, 10, 28, 21, 4
    else:
        w, h, top, bottom, rt, rb, ry = 64, 28, -3, 8, 30, 25, 3.5
    shapes = []
    body = Cylinder(glaze, 0, top, bottom, rt, rb, ry)
    if not front:
        shapes.append(Ellipse(inside, 0, top, rt - 3, 7 if style == "deep" else 6.5))
        shapes += kibble_mound(level, 0, top + 1, rt - 6, 4.5)
    shapes.append(body)
    if style == "low":
        paw = mat(lighter(colour, 1.3), gloss=0.4, edge=False)
        shapes.append(Decal(paw, body, lambda x, y: in_ellipse(0, 3.6, 3, 2.3)(x, y) or any(
            in_ellipse(px, 0.2, 1.1, 1.2)(x, y) for px in (-3.2, -1.1, 1.1, 3.2))))
    else:
        band = mat(lighter(colour, 1.35), gloss=0.5, edge=False)
        shapes.append(Decal(band, body, lambda x, y: 1.5 <= y <= 3.5))
    ring = Ellipse(rim, 0, top, rt + 1, 8 if style == "deep" else 7.5,
                   hole=(0, top, rt - 3, 7 if style == "deep" else 6.5))
    if front:
        shapes.append(Decal(rim, ring, lambda x, y: y >= top))
    else:
        shapes.append(ring)
    return w, h, shapes


def water_bowl(colour, ripple=-1, front=False):
    """A water bowl: a heavy glazed bowl full of water, a water drop printed on its side;
    using it sets rings going on the water."""
    glaze = mat(colour, gloss=0.7)
    rim = mat(lighter(colour, 1.12), gloss=0.75)
    top, bottom = -5, 10
    shapes = []
    body = Cylinder(glaze, 0, top, bottom, 28, 23, 4)
    if not front:
        water = Ellipse(mat((70, 140, 226), gloss=0.9), 0, top + 0.5, 25, 6.5, round=0.25)
        shapes.append(water)
        if ripple >= 0:
            r = 5 + ripple * 7
            shapes.append(Decal(mat((170, 210, 250), gloss=0.6, edge=False), water,
                                lambda x, y: 0.82 <= math.hypot(x / r, (y - top) / (r * 0.26))
                                <= 1.0))
        shapes.append(Decal(mat((200, 228, 252), gloss=0.5, edge=False), water,
                            in_ellipse(-9, top - 1.5, 6, 1.2)))
    shapes.append(body)
    drop = mat((60, 130, 220), gloss=0.5, edge=False)
    shapes.append(Decal(drop, body, lambda x, y: in_ellipse(0, 4.6, 2.3, 2.3)(x, y) or (
        abs(x) <= (4.6 - y) * 0.55 and 0.2 <= y <= 4.6)))
    ring = Ellipse(rim, 0, top, 29, 8, hole=(0, top, 25, 6.5))
    shapes.append(Decal(rim, ring, lambda x, y: y >= top) if front else ring)
    return 60, 32, shapes


def mint_pot(level=0):
    """Mintsprig: a clay pot of catnip whose leaves are eaten away in five stages."""
    clay = mat((196, 104, 60), gloss=0.3)
    shapes = []
    stem = mat((78, 130, 56), gloss=0.2)
    leaf = mat((88, 176, 80), gloss=0.35)
    vein = mat((60, 130, 56), edge=False)
    leaves = [(-10, -10, -35), (10, -12, 30), (-6, -20, -20), (7, -22, 25), (0, -28, 0),
              (-13, -2, -55), (13, -3, 55), (-3, -14, -10), (4, -6, 12), (0, -18, 5)]
    keep = len(leaves) - level * 2
    for i, (x, y, a) in enumerate(leaves):
        if i >= keep:
            continue
        shapes.append(Capsule(stem, x * 0.3, 8, x * 0.85, y + 3, 0.9))
    for i, (x, y, a) in enumerate(leaves):
        if i >= keep:
            continue
        blade = Ellipse(leaf, x, y, 4.2, 7, rot=a)
        shapes.append(blade)
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        shapes.append(Decal(vein, blade, lambda px, py, x=x, y=y, c=c, s=s:
                            abs((px - x) * c + (py - y) * s) < 0.45))
    if keep <= 0:
        for x in (-5, 1, 6):
            shapes.append(Capsule(stem, x * 0.5, 8, x, 1, 0.9))
    shapes.append(Ellipse(mat((70, 46, 30)), 0, 8, 13, 3.4))
    body = Cylinder(clay, 0, 9, 26, 14, 10.5, 2.5)
    shapes.append(body)
    shapes.append(Box(mat(lighter((196, 104, 60), 1.08), gloss=0.3), -15.5, 5.5, 15.5, 11.5,
                      radius=2, bevel=2))
    return 40, 62, shapes


# ---- cushions, posts, sticks and bones ------------------------------------------------------------

PILLOW_STYLES = {
    "R": ((206, 44, 54), WHITE),
    "W": ((240, 238, 232), (90, 140, 220)),
    "B": ((96, 160, 232), WHITE),
}


def pillow(letter):
    """Cherrynest, Snownest and Skynest: a round pet bed, a plump bolster round a soft
    sunken cushion with a button in its middle."""
    colour, trim = PILLOW_STYLES[letter]
    cloth = mat(colour, gloss=0.06, glow=0.08)
    inner = mat(darker(colour, 0.84), gloss=0.04, glow=0.1)
    cushion = Ellipse(inner, 0, 1, 32, 13, round=0.5)
    bolster = Ring(cloth, 0, 0, 37, 15, 9, 7)
    shapes = [cushion,
              Decal(mat(darker(colour, 0.72), gloss=0.04, edge=False), cushion,
                    lambda x, y: any(abs(x * c + (y - 1) * s) < 0.5 and
                                     2.5 < math.hypot(x, (y - 1) * 2.2) < 11
                                     for c, s in ((0.4, 1), (-0.4, 1), (1, 0.15)))),
              Ellipse(mat(trim, gloss=0.5), 0, 1, 2.8, 2.0),
              bolster,
              # The piping along the top of the bolster.
              Decal(mat(trim, gloss=0.2, edge=False), bolster,
                    lambda x, y: abs(math.hypot(x / 37, (y + 6.5) / 15) - 1.0) < 0.028)]
    return 98, 44, shapes


def _box_inset(x, y, hw, hh, radius):
    cx = min(max(x, -hw + radius), hw - radius)
    cy = min(max(y, -hh + radius), hh - radius)
    d = math.hypot(x - cx, y - cy)
    if d > 0:
        return radius - d
    return min(x + hw, hw - x, y + hh, hh - y)


POST_STYLES = {
    # wrapping, its darker turns, the carpet
    "B": ((196, 156, 96), (150, 112, 60), (126, 84, 52), "rope"),
    "W": ((244, 242, 236), (206, 204, 198), (176, 176, 184), "fleece"),
}


def scratching_post(letter):
    """Jutetower and Fleecetower: a pole wound in jute rope or wrapped in fleece on a
    carpeted base, a carpeted perch on top and a little ball hanging from it."""
    wrap, turns, carpet_rgb, kind = POST_STYLES[letter]
    carpet = mat(carpet_rgb, gloss=0.05, glow=0.05)
    shapes = [Box(carpet, -22, 36, 22, 46, radius=3, bevel=3),
              Polygon(mat(lighter(carpet_rgb, 1.15), gloss=0.05), [(-22, 36), (22, 36), (18, 31),
                                                                   (-18, 31)], (0, -1, 0.8))]
    pole = Cylinder(mat(wrap, gloss=0.15, glow=0.06), 0, -34, 34, 8, 8, 2)
    shapes.append(pole)
    if kind == "rope":
        shapes.append(Decal(mat(turns, gloss=0.1, edge=False), pole,
                            lambda x, y: ((y + x * 0.25) % 4.0) < 1.1))
    else:
        for y in range(-32, 34, 6):
            shapes.append(Ellipse(mat(wrap, gloss=0.05, glow=0.1), -8, y, 2.2, 3.4))
            shapes.append(Ellipse(mat(wrap, gloss=0.05, glow=0.1), 8, y + 3, 2.2, 3.4))
        shapes.append(Decal(mat(turns, gloss=0.05, edge=False), pole,
                            lambda x, y: ((y * 1.3 + x * x * 0.08) % 6.0) < 1.0))
    shapes.append(Box(carpet, -18, -44, 18, -35, radius=3, bevel=3))
    shapes.append(Polygon(mat(lighter(carpet_rgb, 1.15), gloss=0.05),
                          [(-18, -44), (18, -44), (15, -48), (-15, -48)], (0, -1, 0.8)))
    shapes.append(Capsule(mat((80, 60, 50), edge=False), 15, -36, 16, -20, 0.5))
    shapes.append(Ellipse(mat((220, 52, 44), gloss=0.5), 16, -17, 3.4, 3.4))
    return 48, 98, shapes


def stick():
    """Bâton: a bare stick with a knot, a forked twig and a last leaf."""
    bark = mat((128, 84, 46), gloss=0.2)
    shaft = Capsule(bark, -17, 5, 17, -4, 2.8, 2.2)
    shapes = [Capsule(bark, 4, -1, 9, -9, 1.4, 1.0), shaft]
    shapes.append(Decal(mat((96, 60, 32), edge=False), shaft,
                        lambda x, y: ((x * 0.9 + y * 2.5) % 5.0) < 0.8))
    shapes.append(Ellipse(mat((92, 58, 30), gloss=0.2), -5, 2, 1.6, 1.3))
    shapes.append(Ellipse(mat((100, 170, 70), gloss=0.3), 10.5, -11.5, 2.2, 3.6, rot=40))
    shapes.append(Ellipse(mat((226, 196, 150), gloss=0.2), -17.3, 5.1, 1.4, 2.2, rot=-15))
    return 40, 24, shapes


def bone():
    """The bone: a cream bone with round knuckles at both ends."""
    ivory = mat((236, 226, 196), gloss=0.35)
    shapes = [Capsule(ivory, -10, 0, 10, 0, 3.6, 3.6)]
    for x in (-12.5, 12.5):
        for y in (-3.6, 3.6):
            shapes.append(Ellipse(ivory, x, y, 4.4, 4.4))
    return 40, 20, shapes


# ---- flying discs, chew toy, brush, basket -------------------------------------------------------

DISC_STYLES = {"G": ((52, 168, 104), "leaf"), "Y": ((244, 200, 40), "sun")}


def flying_disc(letter, tilt=0.34, spin=0.0):
    """Jadedisc and Sundisc: a plastic flying disc with a raised rim and a printed emblem
    (a leaf, a sun) that turns as the disc spins; tilt is how round it looks."""
    colour, emblem = DISC_STYLES[letter]
    plastic = mat(colour, gloss=0.7)
    rx, ry = 26, 26 * tilt
    disc = Ellipse(plastic, 0, 0, rx, ry, round=0.55)
    shapes = [disc]
    shapes.append(Decal(mat(darker(colour, 0.78), gloss=0.6, edge=False), disc,
                        lambda x, y: 0.78 <= math.hypot(x / rx, y / ry) <= 0.86))
    ink = mat(WHITE if letter == "G" else (230, 90, 30), gloss=0.4, edge=False)
    c, s = math.cos(math.radians(spin)), math.sin(math.radians(spin))

    def flat(x, y):
        # From the picture back onto the disc's own face, turned by the spin.
        u, v = x / rx * 26, y / max(ry, 0.01) * 26
        return u * c + v * s, -u * s + v * c

    if emblem == "leaf":
        def test(x, y):
            u, v = flat(x, y)
            return (u / 11) ** 2 + (v / 5.5) ** 2 <= 1.0 and not (abs(v) < 0.9 and u > -9)
    else:
        def test(x, y):
            u, v = flat(x, y)
            d = math.hypot(u, v)
            a = math.atan2(v, u)
            return d <= 6.5 or (9 <= d <= 14 and math.cos(a * 8) > 0.55)
    shapes.append(Decal(ink, disc, test))
    return 56, max(8, round(2 * ry + 4)), shapes


def chew_toy():
    """Gnawkin: a white rawhide chew, a twisted roll tied in a fat knot at each end."""
    hide = mat((244, 238, 222), gloss=0.25)
    twist = mat((206, 184, 146), gloss=0.2, edge=False)
    band = mat((186, 150, 100), gloss=0.25)
    bar = Capsule(hide, -16, 0, 16, 0, 4.0)
    shapes = [bar, Decal(twist, bar, lambda x, y: ((x - y * 1.8) % 5.0) < 1.8)]
    for side in (-1, 1):
        x = side * 20
        for dx, dy in ((0, -4.2), (0, 4.2), (side * 3.5, 0)):
            knot = Ellipse(hide, x + dx, dy, 4.6, 4.6)
            shapes.append(knot)
            shapes.append(Decal(twist, knot, lambda px, py, cx=x + dx, cy=dy:
                                0.62 < math.hypot(px - cx, py - cy) / 4.6 < 0.8 and
                                px * side < cx * side))
        shapes.append(Box(band, x - 2 if side < 0 else x - 4.5, -3.8, x + 4.5 if side < 0
                          else x + 2, 3.8, radius=1.2, bevel=1.5))
    return 62, 22, shapes


def grooming_brush():
    """Sleekcomb: a blue slicker brush, its head studded with fine white pins."""
    plastic = mat((60, 100, 210), gloss=0.55)
    head = Box(plastic, -27, -10, 1, 10, radius=7, bevel=4)
    pad = Box(mat((40, 50, 80), gloss=0.2), -24, -7.5, -2, 7.5, radius=5, bevel=2)
    pins = mat((240, 240, 244), gloss=0.6, edge=False)
    shapes = [Capsule(plastic, -2, 0, 26, 3, 3.6, 4.2), head, pad,
              Decal(pins, pad, lambda x, y: ((x + 40) % 2.6) < 1.1 and ((y + 40) % 2.6) < 1.1),
              Decal(mat((40, 70, 160), gloss=0.3, edge=False), Capsule(plastic, -2, 0, 26, 3,
                                                                       3.6, 4.2),
                    in_ellipse(21, 2.7, 2.0, 1.5))]
    return 58, 24, shapes


def bristle_brush():
    """Oakbristle: a bristle brush with an oval oak back and a short handle, its tufts of
    pale boar bristle showing round the rim."""
    oak = mat((150, 100, 52), gloss=0.35)
    grain = mat((118, 76, 36), gloss=0.2, edge=False)
    bristle = mat((226, 210, 176), gloss=0.1)
    tufts = Ellipse(bristle, -12, 0, 17, 12)
    back = Ellipse(oak, -11, 0, 12, 7.5)
    handle = Capsule(oak, 0, 0, 26, 2, 3.4, 4.0)
    shapes = [handle, tufts,
              Decal(mat((196, 178, 144), gloss=0.05, edge=False), tufts,
                    lambda x, y: ((x + 40) % 2.4) < 0.8),
              back,
              Decal(grain, back, lambda x, y: ((y + 0.08 * (x + 12) ** 2 / 6 + 40) % 3.0) < 0.8),
              Decal(grain, handle, lambda x, y: ((y + 40) % 2.2) < 0.6)]
    return 58, 26, shapes


def basket(front=False):
    """Willowcot: a wicker pet basket with a handle and a red cushion; its front wall is
    drawn again over whatever lies in it."""
    wicker = mat((186, 136, 76), gloss=0.2)
    weave = mat((148, 100, 52), gloss=0.15, edge=False)
    rim_m = mat((204, 156, 92), gloss=0.25)
    shapes = []
    rim = Ellipse(rim_m, 0, 6, 54, 17, hole=(0, 6, 47, 12))
    wall = Cylinder(wicker, 0, 6, 40, 54, 46, 9)

    def woven(x, y):
        return ((int((x + 80) / 6) + int((y + 80) / 4)) % 2 == 0) and ((y + 80) % 4) < 1.6 or \
            ((x + 80) % 6) < 0.9

    if not front:
        handle = Ellipse(mat((176, 126, 68), gloss=0.25), 0, 6, 46, 50, hole=(0, 6, 40, 44))
        shapes.append(Decal(handle.material, handle, lambda x, y: y <= 2))
        shapes.append(Ellipse(mat((92, 58, 30)), 0, 6, 47, 12))
        shapes.append(Ellipse(mat((196, 60, 60), gloss=0.1, glow=0.08), 0, 10, 42, 9,
                              round=0.7))
        shapes.append(rim)
    shapes.append(wall)
    shapes.append(Decal(weave, wall, woven))
    shapes.append(Decal(rim_m, rim, lambda x, y: y >= 6) if front else rim)
    return 116, 110, shapes


# ---- cheese, milk vial, pull rope ----------------------------------------------------------

CHEESE = (255, 204, 36)


def _cheese_holes(cx, cy, k):
    """The holes cut through a piece of cheese: (x, y, rx, ry) at scale k round (cx, cy)."""
    return [(cx + x * k, cy + y * k, rx * k, ry * k) for x, y, rx, ry in
            ((-9, 6, 2.6, 2.2), (1, 3, 3.4, 2.8), (10, 7, 2.2, 1.9), (-2, 9.5, 1.6, 1.4),
             (-15, 7, 1.4, 1.2))]


def cheese():
    """Cheese: a wedge of yellow holed cheese lying on its side, its point to the left, its
    cut face to the front and its waxy orange rind on the wide end to the right."""
    paste = mat(CHEESE, gloss=0.15, glow=0.3)
    # The point, the front and back corners of the wide end, and the bottom.
    tip, front, back, low = (-23, 1), (15, -4), (22, -10), 12
    top = Polygon(mat(lighter(CHEESE, 1.1), gloss=0.25, glow=0.3), [tip, back, front],
                  (0, -1, 0.8))
    face = Polygon(paste, [tip, front, (front[0], low), (tip[0], low)], (0, 0.1, 1))
    rind = Polygon(mat((232, 128, 20), gloss=0.35, glow=0.2),
                   [front, back, (back[0], low - 6), (front[0], low)], (1, -0.1, 0.6))
    hole = mat((198, 127, 8), gloss=0.0, edge=False)
    shapes = [top, face, rind]
    for x, y, rx, ry in _cheese_holes(0, 0, 1.0):
        shapes.append(Decal(hole, face, in_ellipse(x, y, rx, ry)))
    # Holes broken open on the top.
    shapes.append(Decal(hole, top, in_ellipse(4, -3, 2.4, 1.1)))
    shapes.append(Decal(hole, top, in_ellipse(15, -7, 1.6, 0.9)))
    return 50, 28, shapes


def crumb(turn=0):
    """A crumb of the cheese: a small holed lump."""
    a = math.radians(turn)
    paste = mat(CHEESE, gloss=0.15, glow=0.3)
    lump = Ellipse(paste, 0, 0, 5.4, 4.0, rot=turn)
    shapes = [Ellipse(paste, 2.6 * math.cos(a + 2.2), 2.6 * math.sin(a + 2.2), 3.2, 2.8), lump,
              Decal(mat((198, 127, 8), gloss=0.0, edge=False), lump,
                    in_ellipse(1.4 * math.cos(a), 1.4 * math.sin(a) - 0.4, 1.4, 1.1))]
    return 16, 14, shapes


def milk_bottle():
    """Creamvial: a baby's bottle of milk standing up, a white screw collar and base and a
    pink teat, as its model has them."""
    milk = mat((244, 238, 222), gloss=0.55, glow=0.1)
    white = mat(WHITE, gloss=0.6)
    body = Box(milk, -9, -8, 9, 21, radius=6, bevel=6)
    marks = mat((170, 170, 186), gloss=0.2, edge=False)
    shapes = [body,
              Decal(marks, body, lambda x, y: x < -2 and any(abs(y - m) < 0.55
                                                            for m in (-1, 5, 11))),
              Decal(mat((196, 210, 236), gloss=0.5, edge=False), body,
                    lambda x, y: 3 < x < 5.5 and -5 < y < 17),
              Box(white, -9.5, 16, 9.5, 23, radius=3, bevel=3),
              Capsule(mat((240, 158, 183), gloss=0.45), 0, -18, 0, -13, 2.6, 4.6),
              Ellipse(mat((240, 158, 183), gloss=0.45), 0, -20, 2.8, 3.4),
              Box(white, -8.5, -14, 8.5, -7, radius=2.5, bevel=3),
              Decal(mat((214, 214, 220), gloss=0.3, edge=False),
                    Box(white, -8.5, -14, 8.5, -7, radius=2.5, bevel=3),
                    lambda x, y: ((x + 40) % 2.4) < 0.8)]
    return 24, 48, shapes


def pull_rope():
    """Pullrope: a twisted rope in red and cream strands with a fat knot at each end, as
    its model has them."""
    red = mat((196, 48, 12), gloss=0.25, glow=0.15)
    cream = mat((240, 230, 208), gloss=0.2, glow=0.15)
    rope = Capsule(cream, -19, 2, 19, -2, 4.4)
    shapes = [rope, Decal(red, rope, lambda x, y: ((x * 0.9 - y * 2.2 + 80) % 6.0) < 3.0)]
    for cx, cy in ((-23, 2.5), (23, -2.5)):
        for dx, dy, r in ((0, -2.6, 4.4), (0, 2.6, 4.4), (-1.5 if cx < 0 else 1.5, 0, 5.0)):
            knot = Ellipse(red, cx + dx, cy + dy, r, r)
            shapes.append(knot)
            shapes.append(Decal(mat((140, 34, 4), gloss=0.1, edge=False), knot,
                                lambda x, y, kx=cx + dx, ky=cy + dy, kr=r:
                                ((x - kx) * 1.2 + (y - ky) * 2 + 40) % 3.5 < 1.0))
        # The frayed tuft beyond each knot.
        side = -1 if cx < 0 else 1
        shapes.append(Capsule(cream, cx + side * 5, cy, cx + side * 9, cy + 1.5, 2.0, 1.0))
        shapes.append(Capsule(cream, cx + side * 5, cy - 1, cx + side * 8.5, cy - 3, 1.8, 0.9))
    return 66, 22, shapes
