#!/usr/bin/env python3
"""Writes the sphere models of the program's small model toys and the dirt clod.

    make_toy_models.py [CONTENT_FOLDER]

CONTENT_FOLDER is the content folder (default: the one above this script). For each of
Dirt, Bone, Stic, Milk and Tugs it writes the model text root/KboFiles/<T>/<T>.crd, the
frame set description toys/<T>.frames (packed by `frameset pack`) and the script source
toys/<T>.scp.txt (assembled by `scriptasm asm`); the build turns the last two into
KboFiles/<T>/<T>.bhd, <T>0.bdt and <T>.scp in the program root.

Model units are pixels at the default scale of 100. x runs to the right, y down the
screen and z into it; a toy lies along x (the tug rope along z, which its tugged
pre-tilt turns down the screen) so that with no turn at all it lies flat on the floor.
The sphere a pet's mouth takes lies at the +x end (+z for the rope), the one the hand
takes at the other: the tugged pre-rotations then turn the toy so that it runs from the
first point of an alignment down to the second at a roll of 0.
The toys' scripts hold one neutral and one resting action: the toys are posed by their
smoothers, never by actions. The dirt has two throws: action 0 flings the clod up and
away along +x (the code turns it to the digging angle), action 1 throws it back into the
hole; sphere 0 is an unseen anchor that stays where the throw starts.
"""
import math
import os
import sys

# Palette ramps (ten shades each, lighter first) and plain colours.
CREAM, TAN, CHOC, PINK, RED, BROWN = 10, 40, 50, 70, 80, 90
BLACK, WHITE = 244, 245


class Model:
    def __init__(self, name, title):
        self.name, self.title = name, title
        self.balls = []       # (x, y, z, size, colour, outline type, fuzz)
        self.lines = []       # (start, end)
        self.omit = []
        self.keys = 0
        self.frames = None    # list of frames (each a list of (x, y, z)), else one pose
        self.actions = [[0]]  # frame lists of the actions
        self.runs = []        # first and last frame of each animation run after frame 0

    def ball(self, index, x, y, z, size, colour, outline=2, fuzz=0):
        while len(self.balls) <= index:
            self.balls.append(None)
        self.balls[index] = (x, y, z, size, colour, outline, fuzz)


def bone():
    m = Model("Bone", "a biscuit-coloured chew bone: knobs 2 and 4, 3 between")
    # The shaft's spheres have the soft outline (type 0), so it reads as one bar.
    # Biscuit, not cream: the cream ramp is the playpen floor's own shade, on which the bone
    # showed only its outlines.
    c = TAN + 1
    m.ball(0, 29, -6, 0, 13, c)
    m.ball(1, 29, 6, 0, 13, c)
    m.ball(2, 24, 0, 0, 10, c, -1)
    m.ball(3, 0, 0, 0, 10, c, 0)
    m.ball(4, -24, 0, 0, 10, c, -1)
    m.ball(5, -29, -6, 0, 13, c)
    m.ball(6, -29, 6, 0, 13, c)
    m.ball(7, 12, 0, 0, 10, c, 0)
    m.ball(8, -12, 0, 0, 10, c, 0)
    m.ball(9, 18, 0, 0, 10, c, 0)
    m.ball(10, 6, 0, 0, 10, c, 0)
    m.ball(11, -6, 0, 0, 10, c, 0)
    m.ball(12, -18, 0, 0, 10, c, 0)
    m.keys = 3
    return m


def stick():
    m = Model("Stic", "a wooden stick: ends 0 and 6, 3 between")
    for i in range(7):
        size = 8 if i in (0, 6) else 7
        m.ball(i, 36 - 12 * i, (i % 3) - 1, 0, size, BROWN + 3 + (i % 2), 2 if i in (0, 6) else -1)
    m.ball(7, -14, -7, 0, 5, BROWN + 3, 2)  # the stump of a twig
    m.lines = [(i, i + 1) for i in range(6)] + [(4, 7)]
    m.keys = 3
    return m


def bottle():
    m = Model("Milk", "a baby bottle: base 0, body 1 and 2, teat 3")
    m.ball(0, -20, 0, 0, 17, WHITE)
    m.ball(1, -7, 0, 0, 19, CREAM)
    m.ball(2, 6, 0, 0, 15, CREAM + 1)
    m.ball(3, 17, 0, 0, 8, PINK + 3)
    m.lines = [(0, 1), (1, 2)]
    m.keys = 1
    return m


def tug():
    m = Model("Tugs", "a knotted rope: ends 13 and 16, 0, 3 and 4 along it")
    order = [13, 14, 0, 1, 2, 5, 6, 3, 7, 8, 9, 10, 4, 11, 12, 15, 16]
    for position, index in enumerate(order):
        z = 56 - 7 * position
        knot = index in (13, 14, 15, 16)
        colour = RED + 5 if knot else (RED + 3 if position % 2 else CREAM + 2)
        m.ball(index, 0, 0, z, 14 if knot else 8, colour, 2 if knot else -1, 1)
    m.lines = [(order[i], order[i + 1]) for i in range(len(order) - 1)]
    m.keys = 3
    return m


def dirt():
    m = Model("Dirt", "a clod of earth flung from a hole and thrown back")
    clod = [(0, 0, 0, 9), (-4, 2, 2, 7), (4, 1, -2, 7), (1, -3, 3, 6), (-2, 3, -3, 5)]
    m.ball(0, 0, 0, 0, 2, BROWN + 6)
    for i, (x, y, z, size) in enumerate(clod, start=1):
        m.ball(i, x, y, z, size, BROWN + 5 + (i % 3), 2, 1)
    m.omit = [0]
    m.keys = 0

    def at(cx, cy):
        return [(0, 0, 0)] + [(cx + x, cy + y, z) for (x, y, z, _) in clod]

    def arc(x0, x1, steps, height):
        out = []
        for s in range(1, steps + 1):
            t = s / steps
            out.append(at(round(x0 + (x1 - x0) * t), round(-4 * height * t * (1 - t))))
        return out

    rest = at(0, 0)
    dig = arc(0, 44, 10, 32)
    fill = arc(44, 0, 10, 18)
    m.frames = [rest] + dig + fill
    m.runs = [(1, 10), (11, 20)]
    m.actions = [[0] + list(range(1, 11)), list(range(11, 21))]
    return m


def write_crd(m, folder):
    n = len(m.balls)
    out = ["; %s: %s." % (m.name, m.title),
           "; Written by content/toys/make_toy_models.py; change that and run it again.", "",
           "[Num Gloobs]", str(n), "", "[Species]", "0", "",
           "[Draw Cordix Before Gloobs]", "1", "",
           "[Key Balls]"] + [str(m.keys)] * 4 + ["-1", "-1", str(m.keys), "-1", "-1", "-1",
                                                  str(m.keys), ""]
    out += ["[Default Scales]", "100 100", ""]
    if m.omit:
        out += ["[Omissions]"] + [str(b) for b in m.omit] + [""]
    if m.lines:
        out += ["[Cordix]", "; start, end, fuzz, colour, left edge, right edge, thickness"]
        out += ["%d %d 0 -1 %d %d 100 100" % (a, b, BLACK, BLACK) for a, b in m.lines] + [""]
    out += ["[Gloobs Info]",
            "; colour, outline, speckle, fuzz, outline type, size difference, group, texture"]
    for (x, y, z, size, colour, outline, fuzz) in m.balls:
        out.append("%d %d 0 %d %d 0 -1 -1" % (colour, BLACK, fuzz, outline))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, m.name + ".crd"), "w") as f:
        f.write("\n".join(out) + "\n")


def write_frames(m, path):
    n = len(m.balls)
    frames = m.frames or [[(b[0], b[1], b[2]) for b in m.balls]]
    out = ["# %s: %s." % (m.name, m.title),
           "# Written by content/toys/make_toy_models.py.",
           "spheres %d" % n, "start 0", "sizes " + " ".join(str(b[3]) for b in m.balls), "group"]
    starts = {0} | {first for first, _ in m.runs}
    ends = {0} | {last for _, last in m.runs}
    for i, frame in enumerate(frames):
        flags = (1 if i in starts else 0) | (2 if i in ends else 0)
        out.append("frame %d" % flags)
        out += ["ball %d %d %d 0 0 0" % p for p in frame]
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def write_script(m, path):
    out = ["# %s: one neutral; its actions are posed by the code's smoothers." % m.name,
           "# Written by content/toys/make_toy_models.py.",
           "neutrals 2", "default 0", "any 1", "extra 0", ""]
    for number, frames in enumerate(m.actions):
        out += ["action %d from 0 to 0" % number, "script",
                "    " + " ".join(str(f) for f in frames), "end", ""]
    with open(path, "w") as f:
        f.write("\n".join(out))


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(
        os.path.abspath(__file__)), "..")
    for m in (dirt(), bone(), stick(), bottle(), tug()):
        write_crd(m, os.path.join(content, "root", "KboFiles", m.name))
        write_frames(m, os.path.join(content, "toys", m.name + ".frames"))
        write_script(m, os.path.join(content, "toys", m.name + ".scp.txt"))


if __name__ == "__main__":
    main()
