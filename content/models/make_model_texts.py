#!/usr/bin/env python3
"""Writes the dog's and cat's master model texts and their young forms.

    make_model_texts.py [ROOT_FOLDER]

ROOT_FOLDER is the program root of the content (default: content/root beside this
script); the texts go to KboFiles/Dog/Dog.crd, KboFiles/Dog/Puppy.crd,
KboFiles/Cat/Cat.crd and KboFiles/Cat/Kitten.crd. The sphere numbers are those of the
species' 67-sphere skeletons (content/motion/*.rig); the added spheres follow from 67:

  67-72  placement spheres (add group 0, never drawn): 67 the own contact sphere, 68 the
         steal grab sphere, 69 a spare point under the chin, 70 the digging point and
         71 the filling point over a hole, 72 the body centre.
  73-    the emotes, one add group each, hidden until a script grows them: 2 heart,
         3 question mark, 4 exclamation mark, 5 light bulb off, 6 stick man,
         7 crossbones, 8 lightning, 9 broken heart, 10-12 three snowflake sets,
         13 light bulb on, 14 tears, 15 odd love.
Add group 1 holds nothing: the pet drives it as its contact smoother while it docks, so
anything drawn there would flash up during every contact dock.
"""
import math
import os
import sys

# Palette colour groups (ten shades each, lighter first).
CREAM, GREY, DARK, TAN, CHOC, GINGER, PINK, RED, BROWN, GOLD = (
    10, 20, 30, 40, 50, 60, 70, 80, 90, 100)
BLACK, WHITE, YELLOW, PALEBLUE = 244, 245, 163, 152

# Model colour groups (what a paint brush recolours).
G_FUR, G_LIGHT, G_EARS, G_NOSE, G_MARK = 0, 1, 2, 3, 4


class Species:
    pass


def dog():
    s = Species()
    s.name, s.folder, s.young, s.kind = "Dog", "Dog", "Puppy", 2
    s.title = "dog"
    fur, light, ears = TAN + 3, CREAM + 2, BROWN + 2
    s.balls = {}
    # sphere: (colour, fuzz, outline type, size difference, colour group)
    for b in (0, 24, 7, 31, 16, 40, 18, 42, 19, 43, 23, 47, 48, 49, 50, 52, 54):
        s.balls[b] = (fur, 1, 2, 0, G_FUR)
    # The tail takes the ears' darker brown: seen from behind it rises over the rump, and
    # in the rump's own colour it vanished into it.
    tail = ears
    for b in (57, 58, 59, 60, 61):
        s.balls[b] = (tail, 1, 2, 0, G_MARK)
    for b in (62, 56, 15, 39, 51, 53, 12, 36, 13, 37, 9, 10, 11, 33, 34, 35, 20, 21, 22,
              44, 45, 46):
        s.balls[b] = (light, 1, 2, 0, G_LIGHT)
    for b in (4, 5, 6, 28, 29, 30):
        s.balls[b] = (ears, 1, 2, 0, G_EARS)
    for b in (1, 2, 3, 25, 26, 27):
        s.balls[b] = (BROWN + 5, 0, -1, 0, G_EARS)
    # Joints inside a limb, ear or tail have no ring of their own: the outlined line
    # around them draws one smooth shape.
    smooth(s, (7, 31, 23, 47, 16, 40, 0, 24, 5, 6, 29, 30, 57, 58, 59, 60, 61))
    s.balls[55] = (DARK + 6, 0, 2, 0, G_NOSE)
    for b in (17, 41):
        s.balls[b] = (DARK + 9, 0, -1, 0, G_NOSE)
    for b in (8, 32):
        s.balls[b] = (WHITE, 0, 2, 3, -1)
    for b in (14, 38):
        s.balls[b] = (BROWN + 8, 0, 2, 1, -1)
    for b in (63, 64):
        s.balls[b] = (PINK + 2, 0, 2, 0, -1)
    for b in (65, 66):
        s.balls[b] = (fur, 0, -1, 0, -1)
    # Bigger than the skeleton's base sizes where the body must read solid.
    for b, grow in ((48, 4), (49, 3), (50, 4), (54, 3), (52, 3), (56, 1), (18, 2),
                    (42, 2), (19, 2), (43, 2)):
        c, f, o, d, g = s.balls[b]
        s.balls[b] = (c, f, o, d + grow, g)
    s.eyes, s.irises = (32, 8), (38, 14)
    s.eyelid = fur
    s.keys = [52, 48, 54, 53, 63, 64, 51, -1, -1, -1, 50, 52]
    s.omit = [17, 41, 65, 66]
    s.parts = {
        "[Right Arm Balls]": [42, 31, 47], "[Left Arm Balls]": [18, 7, 23],
        "[Right Leg Balls]": [43, 40, 24], "[Left Leg Balls]": [19, 16, 0],
        "[Right Hand Balls]": [37, 33, 34, 35], "[Left Hand Balls]": [13, 9, 10, 11],
        "[Right Foot Balls]": [36, 44, 45, 46], "[Left Foot Balls]": [12, 20, 21, 22],
        "[Head Balls]": [52, 1, 2, 3, 25, 26, 27, 4, 5, 6, 28, 29, 30, 8, 32, 14, 38, 15,
                         39, 17, 41, 51, 53, 55, 56, 63, 64]}
    # start, end, colour (-1 the start's), start and end thickness
    s.lines = [
        (42, 31, -1, 85, 115), (31, 47, -1, 115, 115), (47, 37, -1, 115, 105),
        (18, 7, -1, 85, 115), (7, 23, -1, 115, 115), (23, 13, -1, 115, 105),
        (43, 40, -1, 85, 115), (40, 24, -1, 115, 115), (24, 36, -1, 115, 105),
        (19, 16, -1, 85, 115), (16, 0, -1, 115, 115), (0, 12, -1, 115, 105),
        (49, 57, tail, 60, 115), (57, 58, -1, 115, 115), (58, 59, -1, 115, 115),
        (59, 60, -1, 115, 115), (60, 61, -1, 115, 115), (61, 62, -1, 115, 115),
        (4, 5, -1, 115, 115), (5, 6, -1, 115, 115),
        (28, 29, -1, 115, 115), (29, 30, -1, 115, 115),
        (52, 56, -1, 70, 105), (1, 3, BROWN + 5, 100, 100), (25, 27, BROWN + 5, 100, 100),
        (50, 48, -1, 85, 85), (48, 49, -1, 85, 85), (54, 50, -1, 80, 80),
    ]
    s.whiskers = []
    s.spots = []
    s.head, s.neck, s.belly, s.chin, s.mouth = 52, 54, 48, 51, 53
    s.butt, s.tail = 49, 57
    s.paws = (13, 37)
    s.emote_lift = -34
    s.ears = 100
    s.tears = (8, 32)
    s.tail_info = dict(steps=2, spring=40, damping=5, lengths=[11, 8, 7, 6, 5, 5],
                       velprop=[60, 70, 75, 80, 85, 90], maxangle=[35, 40, 45, 45, 50, 50],
                       relaxed=[-30, -30, -25, -20, -15, -10])
    s.factors = [(60, 60, 10, 1, 1), (50, 60, 10, 1, 1), (50, 50, 5, 1, 1), (0, 0, 5, 1, 1),
                 (0, 0, 10, 1, 1), (0, 0, 5, 1, 1), (60, 60, 10, 1, 1), (30, 30, 5, 1, 1),
                 (40, 40, 5, 1, 1)]
    s.head_shot = [0, 20, 0, 0, 0, 0, 0, (0, 0), (0, 0), (0, 0)]
    return s


def smooth(s, balls):
    for b in balls:
        c, f, o, d, g = s.balls[b]
        s.balls[b] = (c, f, -1, d, g)


def cat():
    s = Species()
    s.name, s.folder, s.young, s.kind = "Cat", "Cat", "Kitten", 1
    s.title = "cat"
    fur, light = GINGER + 2, CREAM + 2
    s.balls = {}
    for b in (0, 1, 12, 13, 32, 33, 38, 39, 25, 26, 63, 64, 2, 3, 6, 24, 36, 8, 10,
              43, 44, 45, 46, 47, 34, 35, 4, 5):
        s.balls[b] = (fur, 1, 2, 0, G_FUR)
    for b in (40, 30, 31, 7, 29, 22, 23, 16, 17, 18, 19, 20, 21, 41, 42, 49, 50, 51, 52,
              53, 54):
        s.balls[b] = (light, 1, 2, 0, G_LIGHT)
    # The tail is ringed dark and light and tipped dark, so that seen from behind, where it
    # rises along the striped back, it does not vanish into it.
    for b, colour in ((43, BROWN + 3), (44, light), (45, BROWN + 3), (46, light),
                      (47, BROWN + 3)):
        s.balls[b] = (colour, 1, 2, 0, G_MARK)
    s.balls[48] = (BROWN + 6, 1, 2, 0, G_MARK)
    for b in (9, 11):
        s.balls[b] = (fur, 0, -1, -3, G_FUR)
    smooth(s, (8, 10, 12, 13, 63, 64, 32, 33, 0, 1, 34, 35, 43, 44, 45, 46, 47))
    s.balls[37] = (PINK + 3, 0, 2, 1, G_NOSE)
    for b in (14, 15):
        s.balls[b] = (161, 0, 2, 3, -1)
    for b in (27, 28):
        s.balls[b] = (BLACK, 0, -1, 0, -1)
    for b in (55, 56):
        s.balls[b] = (PINK + 2, 0, 2, 0, -1)
    for b in range(57, 63):
        s.balls[b] = (GREY + 1, 0, -1, 0, -1)
    for b in (65, 66):
        s.balls[b] = (fur, 0, -1, 0, -1)
    for b, grow in ((2, 4), (3, 3), (6, 4), (36, 3), (24, 3), (25, 2), (26, 2), (38, 2),
                    (39, 2)):
        c, f, o, d, g = s.balls[b]
        s.balls[b] = (c, f, o, d + grow, g)
    s.eyes, s.irises = (15, 14), (28, 27)
    s.eyelid = fur
    s.keys = [24, 2, 36, 29, 55, 56, 7, -1, -1, -1, 6, 24]
    s.omit = [57, 58, 59, 60, 61, 62, 65, 66]
    s.parts = {
        "[Right Arm Balls]": [39, 13, 64], "[Left Arm Balls]": [38, 12, 63],
        "[Right Leg Balls]": [26, 33, 1], "[Left Leg Balls]": [25, 32, 0],
        "[Right Hand Balls]": [23, 19, 20, 21], "[Left Hand Balls]": [22, 16, 17, 18],
        "[Right Foot Balls]": [42, 35, 52, 53, 54], "[Left Foot Balls]": [41, 34, 49, 50, 51],
        "[Head Balls]": [24, 4, 5, 7, 8, 9, 10, 11, 14, 15, 27, 28, 29, 30, 31, 37, 40, 55,
                         56, 57, 58, 59, 60, 61, 62]}
    s.lines = [
        (39, 13, -1, 85, 115), (13, 64, -1, 115, 115), (64, 23, -1, 115, 105),
        (38, 12, -1, 85, 115), (12, 63, -1, 115, 115), (63, 22, -1, 115, 105),
        (26, 33, -1, 85, 115), (33, 1, -1, 115, 115), (1, 42, -1, 115, 105),
        (25, 32, -1, 85, 115), (32, 0, -1, 115, 115), (0, 41, -1, 115, 105),
        (3, 43, BROWN + 3, 60, 115), (43, 44, -1, 115, 115), (44, 45, -1, 115, 115),
        (45, 46, -1, 115, 115), (46, 47, -1, 115, 115), (47, 48, -1, 115, 115),
        (8, 9, -1, 160, 25), (10, 11, -1, 160, 25),
        (24, 40, -1, 70, 105),
        (6, 2, -1, 85, 85), (2, 3, -1, 85, 85), (36, 6, -1, 80, 80),
    ]
    s.whiskers = [(30, 57), (30, 58), (30, 59), (31, 60), (31, 61), (31, 62)]
    # sphere, diameter percent, direction, colour (tabby stripes over the back and head)
    s.spots = [
        (24, 40, (0, -1, 0.15), GINGER + 6), (24, 30, (0.55, -0.8, 0), GINGER + 6),
        (24, 30, (-0.55, -0.8, 0), GINGER + 6),
        (6, 45, (0.5, -0.85, 0), GINGER + 6), (6, 45, (-0.5, -0.85, 0), GINGER + 6),
        (2, 50, (0.45, -0.9, 0), GINGER + 6), (2, 50, (-0.45, -0.9, 0), GINGER + 6),
        (3, 45, (0.5, -0.85, 0), GINGER + 6), (3, 45, (-0.5, -0.85, 0), GINGER + 6),
        (44, 70, (0, -1, 0), GINGER + 6), (46, 70, (0, -1, 0), GINGER + 6),
    ]
    s.head, s.neck, s.belly, s.chin, s.mouth = 24, 36, 2, 7, 29
    s.butt, s.tail = 3, 43
    s.paws = (22, 23)
    s.emote_lift = -30
    s.ears = 135
    s.tears = (14, 15)
    s.tail_info = dict(steps=3, spring=30, damping=4, lengths=[9, 8, 8, 8, 8, 8],
                       velprop=[50, 60, 70, 75, 80, 85], maxangle=[40, 45, 45, 50, 50, 55],
                       relaxed=[-10, -20, -35, -50, -65, -80])
    s.factors = [(55, 55, 10, 1, 1), (50, 60, 10, 1, 1), (50, 50, 5, 1, 1), (0, 0, 5, 1, 1),
                 (0, 0, 10, 1, 1), (0, 0, 5, 1, 1), (50, 50, 10, 1, 1), (65, 65, 5, 1, 1),
                 (45, 45, 5, 1, 1)]
    s.head_shot = [0, 20, 0, 0, 0, 0, 0, (0, 0), (0, 0), (0, 0)]
    return s


def diagonal(x, y):
    """A point of a flat drawing turned a quarter of the way round, so that it reads both
    side-on and head-on."""
    return (round(x * 0.7), y, round(x * 0.7))


def crossed(x, y):
    """A point of a symmetric drawing, laid out in both upright planes."""
    if x == 0:
        return [(0, y, 0)]
    return [(x, y, 0), (0, y, x)]


class Adder:
    def __init__(self, first):
        self.first = first
        self.rows = []  # (base, x, y, z, colour, outline, fuzz, group, otype, size, area, add)
        self.lines = []
        self.notes = []

    def add(self, base, pos, colour, size, add_group, outline=BLACK, otype=2, area=8,
            fuzz=0, group=-1):
        self.rows.append((base, pos[0], pos[1], pos[2], colour, outline, fuzz, group, otype,
                          size, area, add_group))
        return self.first + len(self.rows) - 1

    def line(self, a, b, colour=-1, t0=100, t1=100):
        self.lines.append((a, b, colour, t0, t1))


def added_spheres(s, scale, lift):
    a = Adder(67)
    # Placement spheres: the front utility spheres 65 and 66 lie on the floor before the
    # forepaws; these lie where the pet touches, grabs, digs and fills.
    place = [("contact: the nose's tip", 0, s.head, (0, 4, -16)),
             ("steal grab: in the mouth", 0, s.mouth, (0, 2, -4)),
             ("under the chin", 0, s.chin, (0, 6, 0)),
             ("digging point: between the forepaws", 0, s.paws[0], (-8, 0, -6)),
             ("filling point: behind the forepaws", 0, s.paws[0], (-8, 0, 10)),
             ("body centre", 0, s.belly, (0, 0, 0))]
    for note, group, base, pos in place:
        a.add(base, pos, s.balls[base][0], 4, 0, otype=-1, area=9, group=-1)
        a.notes.append(note)

    def at(p):
        return (round(p[0] * scale), round(p[1] * scale + lift), round(p[2] * scale))

    def sz(d):
        return max(2, round(d * scale))

    h = s.head
    # 2 heart
    for p in crossed(-5, -4) + crossed(5, -4):
        a.add(h, at(p), RED + 1, sz(11), 2)
    a.add(h, at((0, -1, 0)), RED + 1, sz(11), 2)
    a.add(h, at((0, 6, 0)), RED + 1, sz(6), 2)
    # 3 question mark
    q = [a.add(h, at(diagonal(x, y)), WHITE, sz(d), 3) for x, y, d in
         ((-6, -10, 6), (0, -15, 6), (6, -10, 6), (0, -3, 6), (0, 2, 6))]
    for i in range(4):
        a.line(q[i], q[i + 1])
    a.add(h, at((0, 9, 0)), WHITE, sz(6), 3)
    # 4 exclamation mark
    top = a.add(h, at((0, -14, 0)), RED + 0, sz(8), 4)
    bottom = a.add(h, at((0, -1, 0)), RED + 0, sz(5), 4)
    a.line(top, bottom, -1, 100, 100)
    a.add(h, at((0, 7, 0)), RED + 0, sz(6), 4)
    # 5 light bulb off
    a.add(h, at((0, -6, 0)), GREY + 0, sz(15), 5)
    a.add(h, at((0, 5, 0)), DARK + 2, sz(8), 5)
    # 6 stick man
    head = a.add(h, at((0, -16, 0)), DARK + 4, sz(8), 6)
    neck = a.add(h, at((0, -10, 0)), DARK + 4, sz(3), 6)
    hip = a.add(h, at((0, 0, 0)), DARK + 4, sz(3), 6)
    for x, y, frm in ((-7, -4, neck), (7, -4, neck), (-5, 9, hip), (5, 9, hip)):
        a.line(frm, a.add(h, at(diagonal(x, y)), DARK + 4, sz(3), 6))
    a.line(neck, hip)
    a.line(head, neck)
    # 7 crossbones
    a.add(h, at((0, -12, 0)), CREAM + 0, sz(14), 7)
    a.add(h, at((0, -5, -2)), CREAM + 1, sz(8), 7)
    ends = [a.add(h, at(diagonal(x, y)), CREAM + 0, sz(5), 7) for x, y in
            ((-9, 0), (9, 8), (9, 0), (-9, 8))]
    a.line(ends[0], ends[1])
    a.line(ends[2], ends[3])
    # 8 lightning
    z = [a.add(h, at(diagonal(x, y)), YELLOW, sz(d), 8, outline=GOLD + 7) for x, y, d in
         ((4, -16, 6), (-3, -6, 5), (3, -4, 5), (-4, 8, 3))]
    a.line(z[0], z[1], -1, 100, 100)
    a.line(z[1], z[2], -1, 100, 100)
    a.line(z[2], z[3], -1, 100, 60)
    # 9 broken heart
    halves = []
    for side in (-1, 1):
        lobe = a.add(h, at(diagonal(side * 6, -5)), RED + 4, sz(10), 9)
        point = a.add(h, at(diagonal(side * 2, 6)), RED + 4, sz(4), 9)
        a.line(lobe, point, -1, 100, 100)
        halves.append(lobe)
    # 10 to 12 snowflakes: three sets a script can show in turn
    for group, places in ((10, ((-9, -14), (7, -4))), (11, ((6, -18), (-6, -2))),
                          (12, ((-2, -10), (10, -12)))):
        for x, y in places:
            a.add(h, at(diagonal(x, y)), WHITE, sz(9), group, outline=BLUE_EDGE)
    # 13 light bulb on
    a.add(h, at((0, -6, 0)), YELLOW, sz(15), 13, outline=GOLD + 7)
    a.add(h, at((0, 5, 0)), DARK + 2, sz(8), 13)
    for p in crossed(-12, -8) + crossed(12, -8):
        a.add(h, at(p), YELLOW, sz(4), 13, outline=GOLD + 7)
    # 14 tears: two drops below each eye
    for eye in s.tears:
        a.add(eye, (0, round(7 * scale), -2), PALEBLUE, sz(4), 14, outline=BLUE_EDGE)
        a.add(eye, (0, round(12 * scale), -2), PALEBLUE, sz(3), 14, outline=BLUE_EDGE)
    # 15 odd love: two small pink hearts afloat to one side
    for cx, cy in ((-9, -10), (8, -2)):
        a.add(h, at(diagonal(cx - 3, cy - 2)), PINK + 2, sz(8), 15)
        a.add(h, at(diagonal(cx + 3, cy - 2)), PINK + 2, sz(8), 15)
        a.add(h, at(diagonal(cx, cy + 3)), PINK + 2, sz(5), 15)
    return a


BLUE_EDGE = 146


def write_text(path, sections):
    with open(path, "w", newline="\n") as out:
        for block in sections:
            out.write(block.rstrip("\n") + "\n\n")


def rows(items):
    return "\n".join(" ".join(str(v) for v in item) for item in items)


def master(s):
    added = added_spheres(s, 1.0, s.emote_lift)
    n = 67
    out = []
    out.append(f"; The {s.title} master model: the species' 67-sphere skeleton dressed as a "
               f"plain {s.title}.\n; Breed texts name it in [Default Cordix File] and "
               f"replace what they change.\n; Written by content/models/make_model_texts.py; "
               f"change that and run it again.")
    out.append(f"[Num Gloobs]\n{n}")
    out.append(f"[Species]\n{s.kind}")
    out.append("[Skeleton Type]\n0")
    out.append("[Draw Cordix Before Gloobs]\n1")
    out.append("[Z Shade Slope]\n0")
    out.append("[Breed Name]\n" + s.name)
    out.append("[Little one]\n" + s.young + ".crd")
    out.append(sounds_section(s, s.name))
    out.append("[Default Factors]\n; centre, default, rate, movement type, weight: energy, "
               "fullness, fitness,\n; sickness, catnipped, fleas, liveliness, independence, "
               "seriousness\n" + rows(s.factors))
    hs = s.head_shot
    out.append("[Head Shot]\n; frame, rotation, roll, tilt, head rotation, head tilt, head "
               "cock,\n; eyelid heights, eyelid tilts, eye target\n" +
               "\n".join(str(v) for v in hs[:7]) + "\n" +
               "\n".join(f"{a}, {b}" for a, b in hs[7:]))
    out.append(f"[Eyes]\n{s.eyes[0]}, {s.eyes[1]}\n{s.irises[0]}, {s.irises[1]}")
    out.append(f"[256 Eyelid Color]\n{s.eyelid}, {G_FUR}")
    out.append("[Key Balls]\n; head, body centre, head-turn centre, jaw, tongue, tongue, "
               "chin, -, -, -, chest, head\n" + "\n".join(str(k) for k in s.keys))
    out.append(f"[Tongue Balls]\n{s.keys[4]}\n{s.keys[5]}")
    out.append("[Default Scales]\n100\n100")
    out.append(f"[Ear Extension]\n{s.ears}")
    for name, members in s.parts.items():
        if name == "[Head Balls]":
            members = members + [i for i, r in enumerate(added.rows, 67) if r[10] == 8]
        out.append(name + "\n" + "\n".join(str(m) for m in members))
    out.append("[Omissions]\n" + "\n".join(str(m) for m in s.omit) + "\n" +
               "\n".join(f"{67 + i} ;{note}" for i, note in enumerate(added.notes)))
    lines = [(a, b, 1, c, BLACK, BLACK, t0, t1) for a, b, c, t0, t1 in s.lines]
    lines += [(a, b, 0, c, BLACK, BLACK, t0, t1) for a, b, c, t0, t1 in added.lines]
    out.append("[Cordix]\n; start, end, fuzz, colour, left edge, right edge, thickness at "
               "start and end\n" + rows(lines))
    info = []
    for b in range(n):
        c, f, o, d, g = s.balls[b]
        info.append((c, BLACK, 0, f, o, d, g, -1))
    out.append("[Gloobs Info]\n; colour, outline, speckle, fuzz, outline type, size "
               "difference, group, texture\n" + rows(info))
    out.append("[Add Ball]\n; base, x, y, z, colour, outline, speckle, fuzz, group, outline "
               "type, size, body area, add group\n" +
               rows((r[0], r[1], r[2], r[3], r[4], r[5], 0, r[6], r[7], r[8], r[9], r[10],
                     r[11]) for r in added.rows))
    if s.whiskers:
        out.append("[Whiskers]\n" + rows(s.whiskers))
    if s.spots:
        out.append("[Paint Gloobs]\n; sphere, percent, direction, colour, outline, fuzz, "
                   "outline type, group, texture, front only\n" +
                   rows((b, pct, *d, c, c, 0, -1, G_MARK, -1, 0) for b, pct, d, c in s.spots))
    out.append(tail_info(s))
    return out


def sounds_section(s, model):
    """The sound list a pet of this model plays its scripts' sounds through; the blend by age
    hands a growing pet from the young text's list to the adult's (content/sounds/lists.txt
    makes both, in one layout)."""
    return (f"[Sounds]\n; the pet's sound list\n"
            f"\\KboFiles\\{s.folder}\\{model}Snd.txt")


def tail_info(s):
    t = s.tail_info
    nodes = 6
    lines = [f"{t['steps']} {t['spring']} {t['damping']} {s.butt} {s.tail} {nodes}",
             "lengths: " + " ".join(str(v) for v in t["lengths"]),
             "velprop: " + " ".join(str(v) for v in t["velprop"]),
             "maxangle: " + " ".join(str(v) for v in t["maxangle"]),
             "constants: " + " ".join(f"{t['spring'] * 2} {t['damping'] * 2}"
                                      for _ in range(nodes))]
    relaxed = t["relaxed"]
    shapes = [
        ("relaxed", relaxed, [0] * 6),
        ("raised high", [a - 35 for a in relaxed], [0] * 6),
        ("tucked low", [70, 60, 50, 40, 35, 30], [0] * 6),
        ("straight out behind", [-5] * 6, [0] * 6),
        ("curled to the side", [10, 15, 20, 20, 20, 20], [20, 35, 50, 65, 80, 90]),
        ("lying flat", [85, 85, 85, 85, 85, 85], [10, 20, 30, 35, 40, 45]),
    ]
    for i, (name, a, b) in enumerate(shapes):
        lines.append(f"; neutral {i}: {name}")
        lines.append(f"neutral {i} " + " ".join(f"{x} {y}" for x, y in zip(a, b)))
    wags = [("gentle", [4] * 6, [3, 4, 5, 6, 7, 8]),
            ("happy", [9] * 6, [5, 6, 7, 8, 9, 10]),
            ("slow sweep", [2] * 6, [6, 8, 10, 12, 14, 16]),
            ("tip twitch", [0, 0, 0, 8, 10, 12], [0, 0, 0, 4, 6, 8])]
    for i, (name, speed, amp) in enumerate(wags):
        lines.append(f"; wag {i}: {name}")
        lines.append(f"wag {i} " + " ".join(f"{p} {a} 90" for p, a in zip(speed, amp)))
    return "[Tail Info]\n; steps, spring, damping, root, first tail sphere, nodes\n" + \
        "\n".join(lines)


def young_growth(s):
    """What the young form adds to the adult's sphere sizes: bigger eyes, a plumper body, and
    a thicker tail. At the young's small scale the adult's thin tail joints come out a
    pixel or two wide, too thin for the lines that join them, so the tail fell apart into
    separate specks."""
    grow = {e: 2 for e in s.eyes}
    grow.update({s.belly: 3, s.butt: 2})
    grow.update({b: 3 for b in range(s.tail, s.tail + 6)})
    return grow


def young(s):
    added = added_spheres(s, 1.25, s.emote_lift * 1.1)
    out = [f"; The young {s.title}: blended with the adult by age. Only what a blend "
           f"mixes is given here;\n; colours, lines and key spheres always come from the "
           f"adult.\n; Written by content/models/make_model_texts.py; change that and run "
           f"it again.",
           f"[Default Cordix File]\n\\KboFiles\\{s.folder}\\{s.name}.crd",
           sounds_section(s, s.young),
           "[Default Scales]\n62\n62",
           "[Head Enlargement]\n138\n18",
           "[Feet Enlargement]\n112\n8",
           f"[Leg Extension]\n{-5 if s.kind == 2 else -4}\n{-5 if s.kind == 2 else -4}",
           f"[Body Extension]\n{-5 if s.kind == 2 else -4}",
           f"[Face Extension]\n{-4 if s.kind == 2 else -2}",
           f"[Ear Extension]\n{s.ears - 5 if s.kind == 2 else s.ears - 15}"]
    out.append("[Ball Size Override]\n; rounder: bigger eyes and a plumper body; a thicker "
               "tail,\n; whose joints would otherwise shrink below a line's least width\n" +
               rows((b, s.balls[b][3] + d) for b, d in sorted(young_growth(s).items())))
    out.append("[Add Ball]\n; as the adult's, placed higher over the bigger head\n" +
               rows((r[0], r[1], r[2], r[3], r[4], r[5], 0, r[6], r[7], r[8], r[9], r[10],
                     r[11]) for r in added.rows))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "root")
    breed_root = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "breeds")
    species = {}
    for s in (dog(), cat()):
        species[s.name] = s
        folder = os.path.join(root, "KboFiles", s.folder)
        os.makedirs(folder, exist_ok=True)
        write_text(os.path.join(folder, s.name + ".crd"), master(s))
        write_text(os.path.join(folder, s.young + ".crd"), young(s))
    for b in breed_looks():
        s = species[b.species]
        folder = os.path.join(breed_root, b.module, "pack", "CRD")
        os.makedirs(folder, exist_ok=True)
        young_code = b.code.upper() + ("KIT" if s.kind == 1 else "PUP")
        write_text(os.path.join(folder, b.code.upper() + ".crd"), breed_adult(s, b, young_code))
        write_text(os.path.join(folder, young_code + ".crd"), breed_young(s, b))


# ---- breeds ---------------------------------------------------------------------------------
# A breed's texts name the species master and change only what makes the breed: coat
# colours and markings, sizes, fur, ears, face and legs. Alternatives ("#N.x" blocks) give
# each pet of a breed its own variant, chosen by the pet's model seed.

CAT_FUR = (0, 1, 12, 13, 32, 33, 38, 39, 25, 26, 63, 64, 2, 3, 6, 24, 36, 8, 10, 43, 44, 45,
           46, 47, 34, 35, 4, 5)
CAT_LIGHT = (40, 30, 31, 7, 29, 22, 23, 16, 17, 18, 19, 20, 21, 41, 42, 49, 50, 51, 52, 53, 54)
CAT_EYES, CAT_EARS, CAT_INNER_EARS, CAT_TAIL = (14, 15), (8, 10), (9, 11), (43, 44, 45, 46, 47, 48)
CAT_MUZZLE = (30, 31, 29, 7, 40)
CAT_FORELEGS = (13, 64, 12, 63, 22, 23, 16, 17, 18, 19, 20, 21)
CAT_HINDLEGS = (33, 1, 32, 0, 41, 42, 34, 35, 49, 50, 51, 52, 53, 54)
DOG_FUR = (0, 24, 7, 31, 16, 40, 18, 42, 19, 43, 23, 47, 48, 49, 50, 52, 54, 57, 58, 59, 60, 61)
DOG_LIGHT = (62, 56, 15, 39, 51, 53, 12, 36, 13, 37, 9, 10, 11, 33, 34, 35, 20, 21, 22, 44, 45,
             46)
DOG_EARS, DOG_EAR_TIPS = (4, 5, 6, 28, 29, 30), (1, 2, 3, 25, 26, 27)
DOG_PAWS = (12, 36, 13, 37, 9, 10, 11, 33, 34, 35, 20, 21, 22, 44, 45, 46)
DOG_TAIL = (57, 58, 59, 60, 61, 62)


class Look:
    def __init__(self, module, code, species, title, **kw):
        self.module, self.code, self.species, self.title = module, code, species, title
        self.colors = []       # lines or alternative blocks of [Color Info Override]
        self.sizes = {}        # sphere: size difference change from the master
        self.fuzz = None       # (spheres, fuzz) pairs
        self.spots = None      # None keeps the master's marks; a list of lines or blocks
        self.values = {}       # one-number and two-number sections
        self.eyelid = None
        self.notes = ""
        self.__dict__.update(kw)


def paint(balls, colour):
    return [f"{b}, {colour}, {G_FUR if colour != -1 else -1}" for b in balls]


def recolour(balls, colour, group):
    return [f"{b}, {colour}, {group}" for b in balls]


def alternatives(letter, choices):
    """A block of alternatives: choices is a list of line lists, the first labelled N."""
    n = len(choices)
    lines = []
    for i, choice in enumerate(choices):
        label = n - i
        lines.append(f"#{label}.{letter}" if i == 0 else f"#{label}")
        lines.extend(choice)
    lines.append("##")
    return lines


def spot(ball, pct, direction, colour):
    x, y, z = direction
    return f"{ball}, {pct}, {x}, {y}, {z}, {colour}, {colour}, 0, -1, {G_MARK}, -1, 0"


def breed_looks():
    looks = []

    # Tuxling: a black cat in a white shirt front, white socks and a white chin.
    b = Look("Tuxling", "tx", "Cat", "the Tuxling: black with a white front and white socks")
    b.colors = (recolour(CAT_FUR, DARK + 9, G_FUR) + recolour(CAT_LIGHT, CREAM + 0, G_LIGHT) +
                recolour((48,), DARK + 9, G_MARK) + recolour(CAT_INNER_EARS, DARK + 7, G_FUR) +
                alternatives("e", [recolour(CAT_EYES, YELLOW, -1), recolour(CAT_EYES, 161, -1)]) +
                alternatives("n", [recolour((37,), PINK + 3, G_NOSE),
                                   recolour((37,), DARK + 8, G_NOSE)]))
    b.eyelid = DARK + 9
    b.spots = ([spot(36, 75, (0, 0.4, -1), CREAM + 0), spot(6, 65, (0, 0.5, -1), CREAM + 0)] +
               alternatives("b", [[spot(24, 45, (0, 0.1, -1), CREAM + 0)],
                                  [spot(24, 25, (0, 0.5, -1), CREAM + 0)], []]))
    looks.append(b)

    # Cuivrette: a slim copper cat with large ears and copper eyes, timid and alert.
    b = Look("Cuivrette", "or", "Cat", "the Cuivrette: a slim copper cat with big ears")
    b.colors = (recolour(CAT_FUR, GINGER + 5, G_FUR) + recolour(CAT_LIGHT, GINGER + 2, G_LIGHT) +
                recolour((48,), GINGER + 8, G_MARK) + recolour(CAT_INNER_EARS, PINK + 2, G_FUR) +
                recolour(CAT_EYES, GOLD + 5, -1))
    b.eyelid = GINGER + 5
    b.sizes = {2: -2, 3: -2, 6: -1, 36: -1}
    b.fuzz = (CAT_FUR + CAT_LIGHT, 0)
    b.values = {"[Ear Extension]": [165]}
    b.spots = alternatives("s", [[spot(24, 30, (0, -1, 0.15), GINGER + 7),
                                  spot(2, 40, (0, -1, 0), GINGER + 7)], []])
    looks.append(b)

    # Persan: a round, long-haired cat with a flat face, small ears and copper eyes.
    b = Look("Persan", "pr", "Cat", "the Persan: round and long-haired, with a flat face")
    b.colors = (alternatives("c", [
        recolour(CAT_FUR, CREAM + 0, G_FUR) + recolour(CAT_LIGHT, CREAM + 0, G_LIGHT) +
        recolour((48,), CREAM + 1, G_MARK),
        recolour(CAT_FUR, CREAM + 4, G_FUR) + recolour(CAT_LIGHT, CREAM + 1, G_LIGHT) +
        recolour((48,), CREAM + 5, G_MARK),
        recolour(CAT_FUR, GREY + 5, G_FUR) + recolour(CAT_LIGHT, GREY + 2, G_LIGHT) +
        recolour((48,), GREY + 6, G_MARK)]) +
        recolour(CAT_EYES, GOLD + 5, -1) + recolour((37,), PINK + 4, G_NOSE))
    b.sizes = {2: 3, 3: 3, 6: 3, 24: 2, 36: 2, 25: 1, 26: 1, 38: 1, 39: 1}
    b.fuzz = (CAT_FUR + CAT_LIGHT, 3)
    b.values = {"[Ear Extension]": [95], "[Face Extension]": [-4], "[Leg Extension]": [-3, -3]}
    b.spots = []
    looks.append(b)

    # Calicot: white with patches of ginger and black.
    b = Look("Calicot", "ca", "Cat", "the Calicot: white with ginger and black patches")
    b.colors = (recolour(CAT_FUR, CREAM + 0, G_FUR) + recolour(CAT_LIGHT, CREAM + 0, G_LIGHT) +
                alternatives("t", [recolour(CAT_TAIL, GINGER + 5, G_MARK),
                                   recolour(CAT_TAIL, DARK + 8, G_MARK)]) +
                alternatives("r", [recolour(CAT_EARS, GINGER + 5, G_FUR),
                                   recolour(CAT_EARS, DARK + 8, G_FUR),
                                   recolour((8,), GINGER + 5, G_FUR) +
                                   recolour((10,), DARK + 8, G_FUR)]))
    b.spots = (alternatives("p", [
        [spot(24, 55, (0.6, -0.8, 0), GINGER + 5), spot(6, 70, (0.3, -1, 0), DARK + 8),
         spot(3, 75, (-0.4, -1, 0.2), GINGER + 5), spot(25, 70, (1, 0, 0), DARK + 8)],
        [spot(24, 55, (-0.6, -0.8, 0), DARK + 8), spot(2, 75, (0, -1, 0), GINGER + 5),
         spot(3, 60, (0.5, -0.9, 0), DARK + 8), spot(38, 60, (-1, 0, 0), GINGER + 5)],
        [spot(24, 45, (0, -1, 0.2), GINGER + 5), spot(6, 60, (-0.5, -0.9, 0), GINGER + 5),
         spot(2, 65, (0.5, -0.9, 0), DARK + 8), spot(3, 70, (0, -1, 0), GINGER + 5),
         spot(26, 70, (-1, 0, 0), DARK + 8)]]))
    looks.append(b)

    # Siamois: a slender pale cat with dark points (mask, ears, legs and tail), blue eyes.
    b = Look("Siamois", "si", "Cat", "the Siamois: pale, with dark points and blue eyes")
    points = CAT_EARS + CAT_INNER_EARS + CAT_MUZZLE + CAT_FORELEGS + CAT_HINDLEGS + CAT_TAIL

    def siamese(body, point):
        return (recolour(CAT_FUR, body, G_FUR) + recolour(CAT_LIGHT, CREAM + 1, G_LIGHT) +
                recolour(points, point, G_MARK))
    b.colors = (alternatives("p", [siamese(CREAM + 3, CHOC + 8), siamese(CREAM + 2, GREY + 7),
                                   siamese(CREAM + 2, CHOC + 5)]) +
                recolour(CAT_EYES, BLUE_EDGE, -1) + recolour((37,), DARK + 7, G_NOSE))
    b.sizes = {2: -2, 3: -2, 6: -1, 24: -1, 36: -1}
    b.fuzz = (CAT_FUR + CAT_LIGHT, 0)
    b.values = {"[Ear Extension]": [160], "[Leg Extension]": [2, 2], "[Face Extension]": [2]}
    b.spots = [spot(24, 45, (0, 0.2, -1), CHOC + 7)]
    looks.append(b)

    # Corniaud: a mongrel whose coat, patches and ears differ from pet to pet.
    b = Look("Corniaud", "mt", "Dog", "the Corniaud: a mongrel, no two alike")
    b.colors = (alternatives("c", [
        recolour(DOG_FUR, TAN + 4, G_FUR) + recolour(DOG_LIGHT, CREAM + 1, G_LIGHT),
        recolour(DOG_FUR, BROWN + 5, G_FUR) + recolour(DOG_LIGHT, TAN + 1, G_LIGHT),
        recolour(DOG_FUR, DARK + 7, G_FUR) + recolour(DOG_LIGHT, TAN + 3, G_LIGHT),
        recolour(DOG_FUR, GREY + 4, G_FUR) + recolour(DOG_LIGHT, CREAM + 0, G_LIGHT)]) +
        alternatives("e", [recolour(DOG_EARS, BROWN + 6, G_EARS),
                           recolour(DOG_EARS, DARK + 7, G_EARS)]))
    b.values = {"[Ear Extension]": alternatives("a", [["80"], ["100"], ["125"]])}
    b.spots = alternatives("s", [
        [spot(48, 60, (1, -0.3, 0), DARK + 7), spot(52, 40, (0.7, -0.6, -0.3), DARK + 7)],
        [spot(49, 65, (-0.5, -0.8, 0), BROWN + 7), spot(50, 50, (0, -0.5, -1), CREAM + 0)],
        []])
    looks.append(b)

    # Bulldog: stocky, broad-chested and short-legged, a short muzzle, heavy jowls, small ears.
    b = Look("Bulldog", "bd", "Dog", "the Bulldog: stocky, short-legged, with a pushed-in face")
    b.colors = (alternatives("c", [
        recolour(DOG_FUR, TAN + 2, G_FUR) + recolour(DOG_LIGHT, CREAM + 0, G_LIGHT),
        recolour(DOG_FUR, CREAM + 0, G_FUR) + recolour(DOG_LIGHT, CREAM + 0, G_LIGHT),
        recolour(DOG_FUR, BROWN + 4, G_FUR) + recolour(DOG_LIGHT, CREAM + 0, G_LIGHT)]) +
        recolour(DOG_EARS, TAN + 5, G_EARS) + recolour(DOG_EAR_TIPS, TAN + 6, G_EARS) +
        recolour((55,), DARK + 9, G_NOSE))
    b.sizes = {52: 4, 56: 4, 15: 3, 39: 3, 51: 2, 50: 5, 48: 3, 54: 3, 18: 2, 42: 2}
    b.fuzz = (DOG_FUR + DOG_LIGHT, 0)
    b.values = {"[Leg Extension]": [-4, -4], "[Face Extension]": [-5], "[Ear Extension]": [60],
                "[Body Extension]": [-2]}
    b.spots = alternatives("s", [[spot(52, 45, (0.6, -0.5, -0.5), CREAM + 0)],
                                 [spot(48, 60, (-1, -0.2, 0), TAN + 3)], []])
    looks.append(b)

    # Talloway: a big, long-legged dog, black and tan or all grey, confident.
    b = Look("Talloway", "tw", "Dog", "the Talloway: big, long-legged and powerful")
    b.colors = (alternatives("c", [
        recolour(DOG_FUR, DARK + 8, G_FUR) + recolour(DOG_LIGHT, TAN + 4, G_LIGHT),
        recolour(DOG_FUR, GREY + 6, G_FUR) + recolour(DOG_LIGHT, GREY + 3, G_LIGHT),
        recolour(DOG_FUR, BROWN + 6, G_FUR) + recolour(DOG_LIGHT, TAN + 3, G_LIGHT)]) +
        recolour(DOG_EARS, DARK + 8, G_EARS) + recolour(DOG_EAR_TIPS, DARK + 9, G_EARS))
    b.sizes = {48: 2, 50: 2, 52: 1, 54: 1}
    b.values = {"[Default Scales]": [112, 104], "[Leg Extension]": [5, 5],
                "[Body Extension]": [3], "[Face Extension]": [3], "[Ear Extension]": [115]}
    b.spots = []
    looks.append(b)
    return looks


def value_lines(value):
    return [str(v) for v in value]


def breed_sections(s, b, young_form):
    out = []
    if b.colors and not young_form:
        out.append("[Color Info Override]\n; sphere, colour, colour group\n" + "\n".join(b.colors))
    if b.eyelid is not None and not young_form:
        out.append(f"[256 Eyelid Color]\n{b.eyelid}, {G_FUR}")
    if b.fuzz and not young_form:
        balls, fuzz = b.fuzz
        out.append("[Fuzz Override]\n" + "\n".join(f"{x}, {fuzz}" for x in balls))
    if b.spots is not None and not young_form:
        out.append("[Paint Gloobs]\n; sphere, percent, direction, colour, outline, fuzz, "
                   "outline type, group, texture, front only\n" + "\n".join(b.spots))
    return out


def breed_sizes(s, b, extra):
    sizes = {}
    for ball, d in b.sizes.items():
        sizes[ball] = s.balls[ball][3] + d
    for ball, d in extra.items():
        sizes[ball] = sizes.get(ball, s.balls[ball][3]) + d
    return sizes


def breed_adult(s, b, young_code):
    out = [f"; {b.title[0].upper() + b.title[1:]}.\n; Overrides of the {s.title} master; "
           f"written by content/models/make_model_texts.py.",
           f"[Default Cordix File]\n\\KboFiles\\{s.folder}\\{s.name}.crd",
           f"[Breed Name]\n{b.module}",
           f"[Little one]\n{young_code.lower()}.crd",
           f"[Sounds]\n\\KboFiles\\{s.folder}\\{b.code}\\{b.code}Snd.txt"]
    out += breed_sections(s, b, False)
    sizes = breed_sizes(s, b, {})
    if sizes:
        out.append("[Ball Size Override]\n" + rows(sorted(sizes.items())))
    for name, value in b.values.items():
        out.append(name + "\n" + "\n".join(value_lines(value)))
    return out


def breed_young(s, b):
    out = [f"; The young of {b.title}.\n; Blended with the adult by age; colours come from "
           f"the adult. Written by content/models/make_model_texts.py.",
           f"[Default Cordix File]\n\\KboFiles\\{s.folder}\\{s.young}.crd",
           f"[Sounds]\n\\KboFiles\\{s.folder}\\{s.young}Snd.txt"]
    # The young form keeps the breed's shape on the young proportions of the master.
    sizes = breed_sizes(s, b, young_growth(s))
    out.append("[Ball Size Override]\n" + rows(sorted(sizes.items())))
    young_offsets = {"[Ear Extension]": -5 if s.kind == 2 else -15,
                     "[Leg Extension]": -5 if s.kind == 2 else -4,
                     "[Body Extension]": -5 if s.kind == 2 else -4,
                     "[Face Extension]": -4 if s.kind == 2 else -2}
    for name, value in b.values.items():
        if name not in young_offsets:
            continue
        if isinstance(value[0], str):  # alternatives: offset each choice
            lines = [v if v.startswith("#") else str(int(v) + young_offsets[name]) for v in value]
        else:
            lines = [str(v + young_offsets[name]) for v in value]
        out.append(name + "\n" + "\n".join(lines))
    return out


main()
