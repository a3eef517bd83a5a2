#!/usr/bin/env python3
"""Draws the filmstrips of a toy module: its toy, its companion (the pot's brush, a box's
treats, the wand's pom-pom, a bottle's mist) and its toy-box icon, in the program palette,
and packs each with `filmstrip pack --resources`.

    make_toy_art.py strips MODULE
        prints the filmstrips the module carries, one name a line
    make_toy_art.py draw PAL.out MODULE FRAMES_FOLDER [--pack FILMSTRIP PACK_FOLDER]
        writes FRAMES_FOLDER/<strip>/frame_NNN.bmp and groups.txt for each strip; with
        --pack, packs them into PACK_FOLDER/FLH/<strip>.FLH and PACK_FOLDER/FLM/<strip>.FLM

Every strip holds the groups its toy kind plays. The frames of a toy lie in one 200 x 180
picture whose point (100, 90) is where the toy is held, so that a frame change keeps the
toy in place. The shelf frames ("InShelfA" to "InShelfD", one per shelf row) fit a
shelf spot of 40 x 36 above its plank. The toy-box icon "<strip>_ToyBox" holds the group "InToyBoxA" of
five frames, one per row of the toy box, each 44 x 36 in a 48 x 200 column of five rows
of 40.
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import toy_designs as d  # noqa: E402
from toy_painter import KEY, Pose, Quantiser, read_palette, render, write_bmp  # noqa: E402

PLACEMENT = (200, 180)
HOLD = (100, 90)
SHELF = ["InShelfA", "InShelfB", "InShelfC", "InShelfD"]
ROLLS = ["UsedA", "UsedB", "UsedC", "UsedD", "UsedE", "UsedF", "UsedG", "UsedH"]
STAGES = "ABCDEF"
ICON_FRAMES, ICON_SIZE, ICON_ROW = 5, (44, 36), 40
SHELF_FIT = (38, 33)


class Frame:
    def __init__(self, group, picture, pose=None, size=None, offset=(0, 0)):
        self.group = group
        self.picture = picture  # () -> (width, height, shapes)
        self.pose = pose or Pose()
        self.size = size  # the frame's own size; the picture's, scaled, by default
        self.offset = offset  # where the picture's centre lies from the hold point


def fit(picture, box):
    """A pose that shrinks picture to fit box (never enlarges), and the frame size."""
    w, h, _ = picture()
    k = min(1.0, box[0] / w, box[1] / h)
    return Pose(sx=k, sy=k), (max(1, round(w * k)), max(1, round(h * k)))


def shelf(picture, groups=SHELF):
    pose, size = fit(picture, SHELF_FIT)
    return [Frame(g, picture, pose, size) for g in groups]


def sized(picture, sx=1.0, sy=1.0, turn=0.0, pad=0):
    """A frame pose: the picture stretched, squashed or turned, and the frame that holds
    it."""
    w, h, _ = picture()
    a = math.radians(turn)
    cw = abs(w * sx * math.cos(a)) + abs(h * sy * math.sin(a))
    ch = abs(w * sx * math.sin(a)) + abs(h * sy * math.cos(a))
    # A little room all round: the frame is cut to what the picture covers afterwards.
    return Pose(turn=turn, sx=sx, sy=sy), (round(cw) + 2 + pad, round(ch) + 2 + pad)


def frame(group, picture, sx=1.0, sy=1.0, turn=0.0, offset=(0, 0), pad=0):
    pose, size = sized(picture, sx, sy, turn, pad)
    return Frame(group, picture, pose, size, offset)


# ---- the strips of each kind -------------------------------------------------------------------

def ball_strip(picture, period):
    """A ball's groups: at rest, held, the bounce, the eight rolls (left or right, slow in
    four steps or fast in three, a seamless turn of the pattern) and the shelf."""
    frames = [frame("RestingA", picture), frame("GrabbedA", picture, 0.9, 1.1),
              frame("DroppedA", picture, 1.18, 0.8), frame("DroppedA", picture, 1.08, 0.92)]
    for i, group in enumerate(ROLLS):
        fast = i % 2 == 1
        left = i < 2 or i >= 6
        steps = 3 if fast else 4
        for step in range(steps):
            turn = (-1 if left else 1) * period * step / steps
            frames.append(frame(group, picture, turn=turn))
    return frames + shelf(picture)


def plain_strip(picture, used=None, grabbed_turn=-8):
    frames = [frame("RestingA", picture),
              frame("GrabbedA", picture, turn=grabbed_turn),
              frame("DroppedA", picture, 1.06, 0.9)]
    for pose in used or []:
        frames.append(frame("UsedA", picture, *pose))
    return frames + shelf(picture)


def pillow_strip(picture):
    return [frame("RestingA", picture), frame("TakeOutA", picture, 0.92, 1.12),
            frame("PickUpA", picture, 0.94, 1.1), frame("GrabbedA", picture, 0.88, 1.2),
            frame("DroppedA", picture, 1.1, 0.82), frame("UsedA", picture, 1.12, 0.78),
            frame("UsedA", picture, 0.95, 1.12), frame("UsedA", picture, 1.04, 0.94)
            ] + shelf(picture)


def post_strip(picture):
    return [frame("RestingA", picture), frame("TakeOutA", picture, 0.94, 1.03),
            frame("GrabbedA", picture, turn=-6), frame("DroppedA", picture, 1.06, 0.94)
            ] + shelf(picture)


def pot_strip():
    empty = lambda: d.paint_pot(False)  # noqa: E731
    full = lambda: d.paint_pot(True)  # noqa: E731
    # With the brush the picture is taller: its tin stays where the empty one is.
    up = (0, -9)
    frames = [frame("RestingA", empty), frame("GrabbedA", empty, turn=-8),
              frame("DroppedA", empty, 1.06, 0.92),
              frame("RestingB", full, offset=up), frame("GrabbedB", full, turn=-8, offset=up),
              frame("DroppedB", full, 1.06, 0.92, offset=up),
              frame("UsedA", lambda: d.paint_pot(False, -2), turn=-10),
              frame("UsedA", lambda: d.paint_pot(False, 2), turn=10)]
    frames += shelf(empty)
    frames += shelf(full, ["InShelfE", "InShelfF", "InShelfG", "InShelfH"])
    return frames


def brush_strip():
    pic = d.paint_brush
    frames = [frame("RestingA", pic), frame("GrabbedA", lambda: d.paint_brush(-1.5)),
              frame("DroppedA", lambda: d.paint_brush(1.5))]
    for bend in (-2.5, 0, 2.5, 0):
        frames.append(frame("UsedA", lambda b=bend: d.paint_brush(b)))
    return frames + shelf(pic)


def bowl_strip(picture, stages, front, plant=False):
    """A bowl's groups, one letter an eaten stage ("A" full): held and dropped come before
    "RestingA", since the rim is drawn over an eating pet only from there on; then the
    front rim and the shelf frames. A plant shows its stage on the shelf as well."""
    letters = STAGES[:stages + 1]
    level = (lambda s: s * 5 // stages) if stages else (lambda s: 0)
    frames = []
    for s, letter in enumerate(letters):
        frames.append(frame("Grabbed" + letter, lambda s=s: picture(level(s)), turn=-6))
    for s, letter in enumerate(letters):
        frames.append(frame("Dropped" + letter, lambda s=s: picture(level(s)), 1.06, 0.9))
    for s, letter in enumerate(letters):
        frames.append(frame("Resting" + letter, lambda s=s: picture(level(s))))
    for s, letter in enumerate(letters):
        for k in range(2):
            frames.append(frame("Used" + letter, lambda s=s, k=k: picture(level(s), k)))
    if front:
        frames.append(frame("FrontA", front))
    if plant:
        for group in SHELF:
            for s in range(stages + 1):
                pose, size = fit(lambda s=s: picture(level(s)), SHELF_FIT)
                frames.append(Frame(group, lambda s=s: picture(level(s)), pose, size))
    else:
        frames += shelf(lambda: picture(0))
    return frames


def basket_strip():
    """Each group followed by its front, of the same size and pose."""
    frames = []

    def group(name, count, sx=1.0, sy=1.0, turns=(0.0,)):
        for i in range(count):
            frames.append(frame(name, d.basket, sx, sy, turns[i % len(turns)]))
        for i in range(count):
            frames.append(frame("Front" + name, lambda: d.basket(True), sx, sy,
                                turns[i % len(turns)]))

    group("RestingA", 1)
    group("TakeOutA", 1, 0.98, 1.03)
    group("GrabbedA", 1, turns=(-5.0,))
    group("DroppedA", 2, 1.05, 0.93, turns=(0.0, 0.0))
    group("UsedA", 2, turns=(-3.0, 3.0))
    pose, size = fit(d.basket, SHELF_FIT)
    for name in SHELF:
        frames.append(Frame(name, d.basket, pose, size))
        frames.append(Frame("Front" + name, lambda: d.basket(True), pose, size))
    return frames


def disc_strip(letter):
    def pic(tilt=0.34, spin=0.0):
        return lambda: d.flying_disc(letter, tilt, spin)

    frames = [frame("RestingA", pic(0.3)), frame("GrabbedA", pic(0.8), turn=-15),
              frame("DroppedA", pic(0.28, 40))]
    # A seamless spin: a full turn of the leaf, or of one ray of the sun, in four frames.
    period = 360 if letter == "G" else 45
    for i in range(4):
        frames.append(frame("UsedA", pic(0.36, i * period / 4)))
    for i, (tilt, turn) in enumerate(((0.26, -6), (0.42, -2), (0.5, 6), (0.38, 2))):
        frames.append(frame("UsedB", pic(tilt, i * 45), turn=turn))
    return frames + shelf(pic(0.75))


def mist_strip(width, height, tint):
    """"UsedA" first, from frame 0: the mist acts on the puff's frame 2."""
    steps = 6
    frames = [Frame("UsedA", lambda i=i: d.mist(i, steps, width, height, tint),
                    size=(width, height)) for i in range(steps)]
    frames.append(Frame("RestingA", lambda: d.mist(0, steps, width, height, tint),
                        size=(width, height)))
    return frames


def pompom_strip():
    frames = [frame("UsedA", lambda i=i: d.pompom(i + 1)) for i in range(4)]
    frames += [frame("RestingA", d.pompom), frame("GrabbedA", lambda: d.pompom(1), 0.9, 1.1),
               frame("DroppedA", d.pompom, 1.1, 0.9)]
    return frames + shelf(d.pompom)


def icon_strip(picture):
    pose, size = fit(picture, ICON_SIZE)
    return [Frame("InToyBoxA", picture, pose, size) for _ in range(ICON_FRAMES)]


# ---- the modules -------------------------------------------------------------------------------------

def treat_module(letter):
    return {f"TBox_{letter}1": plain_strip(lambda: d.treat_box(letter)),
            f"Trea_{letter}1": plain_strip(lambda: d.treat(d.TREAT_STYLES[letter][2]))}, \
        lambda: d.treat_box(letter)


def modules():
    """Each module: its strips by name, and the picture of its toy-box icon (none for the
    clump of fur, which the toy box never offers)."""
    pot = ({"PCan_X1": pot_strip(), "PBru_X1": brush_strip()},
           lambda: d.paint_pot(True))
    table = {"Dyepail": pot, "Tintkeg": pot}
    for name, letter in (("Sirloinbin", "B"), ("Marrowbin", "O"), ("Pulletbin", "C"),
                         ("Minnowbin", "F")):
        table[name] = treat_module(letter)
    table["Flitwand"] = ({"Danc_Y1": plain_strip(d.wand), "PPom_Y1": pompom_strip()},
                         d.wand_with_pompom)
    table["Bugmist"] = ({"Spra_F1": plain_strip(d.aerosol_can, grabbed_turn=-12),
                         "Mist_F1": mist_strip(40, 36, (214, 240, 196))}, d.aerosol_can)
    table["Mistflask"] = ({"Spra_W1": plain_strip(d.trigger_bottle, grabbed_turn=-12),
                           "Mist_W1": mist_strip(96, 56, (206, 232, 255))}, d.trigger_bottle)
    table["Mintsprig"] = ({"Bowl_N1": bowl_strip(lambda level, k=0: d.mint_pot(level), 5, None,
                                                 plant=True)}, lambda: d.mint_pot(0))
    dishes = (("Ashdish", "D1", (150, 150, 156), "deep"), ("Azuredish", "D2", (64, 122, 218),
                                                           "deep"),
              ("Scarletdish", "C1", (210, 44, 44), "low"), ("Mossdish", "C2", (104, 140, 64),
                                                            "low"))
    for name, variant, colour, style in dishes:
        table[name] = ({f"Bowl_{variant}": bowl_strip(
            lambda level, k=0, c=colour, s=style: d.food_dish(c, s, level), 5,
            lambda c=colour, s=style: d.food_dish(c, s, 0, True))},
            lambda c=colour, s=style: d.food_dish(c, s, 0))
    for name, variant, colour in (("Frostwell", "W1", (238, 238, 242)),
                                  ("Umberwell", "W2", (146, 92, 52))):
        table[name] = ({f"Bowl_{variant}": bowl_strip(
            lambda level, k=-1, c=colour: d.water_bowl(c, k), 0,
            lambda c=colour: d.water_bowl(c, -1, True))}, lambda c=colour: d.water_bowl(c))
    for name, letter in (("Cherrynest", "R"), ("Snownest", "W"), ("Skynest", "B")):
        table[name] = ({f"Pill_{letter}1": pillow_strip(lambda l=letter: d.pillow(l))},
                       lambda l=letter: d.pillow(l))
    for name, letter in (("Jutetower", "B"), ("Fleecetower", "W")):
        table[name] = ({f"Post_{letter}1": post_strip(lambda l=letter: d.scratching_post(l))},
                       lambda l=letter: d.scratching_post(l))
    # The model toys: their filmstrips hold only the shelf pictures.
    table["Bâton"] = ({"Stic_X1": shelf(d.stick)}, d.stick)
    table["Bone"] = ({"Bone_X1": shelf(d.bone)}, d.bone)
    for name, letter in (("Jadedisc", "G"), ("Sundisc", "Y")):
        table[name] = ({f"Toss_{letter}1": disc_strip(letter)},
                       lambda l=letter: d.flying_disc(l, 0.75))
    table["Furclump"] = ({"Ball_H1": ball_strip(d.fur_clump, 360)}, None)
    table["Chimeorb"] = ({"Ball_J1": ball_strip(d.jingle_ball, 60)}, d.jingle_ball)
    table["Duobounce"] = ({"Ball_D1": ball_strip(d.duo_ball, 180)}, d.duo_ball)
    table["Starbounce"] = ({"Ball_S1": ball_strip(d.star_ball, 120)}, d.star_ball)
    table["Skeinlet"] = ({"Ball_Y1": ball_strip(d.yarn_ball, 90)}, d.yarn_ball)
    table["Gnawkin"] = ({"Chew_W1": plain_strip(
        d.chew_toy, [(0.9, 1.15), (1.08, 0.85), (1.0, 1.0)])}, d.chew_toy)
    table["Sleekcomb"] = ({"Brus_D1": plain_strip(
        d.grooming_brush, [(1.0, 1.0, -6), (1.0, 1.0, 0), (1.0, 1.0, 6), (1.0, 1.0, 0)])},
        d.grooming_brush)
    table["Willowcot"] = ({"Bask_X1": basket_strip()}, d.basket)
    # Our own modules: the English twins draw as their French ones; the oak brush its own.
    for twin, original in (("Reedcrib", "Willowcot"), ("Glimmerhop", "Starbounce"),
                           ("Twinspring", "Duobounce"), ("Fernglider", "Jadedisc"),
                           ("Pewterdish", "Ashdish"), ("Woolwhorl", "Skeinlet")):
        table[twin] = table[original]
    table["Oakbristle"] = ({"Brus_O1": plain_strip(
        d.bristle_brush, [(1.0, 1.0, -6), (1.0, 1.0, 0), (1.0, 1.0, 6), (1.0, 1.0, 0)])},
        d.bristle_brush)
    # ---- cheese, milk vial, pull rope ----
    # The crumb, a companion, keeps its filmstrip in the cheese's folder; the bottle and the
    # rope are model toys like the stick.
    table["Cheese"] = ({"Food_C1": plain_strip(d.cheese, [(1.0, 1.0, -4), (1.0, 1.0, 4)]),
                        "Crum_C1": [frame("RestingA", d.crumb),
                                    frame("GrabbedA", lambda: d.crumb(30)),
                                    frame("DroppedA", lambda: d.crumb(-20), 1.1, 0.9)]},
                       d.cheese)
    table["Creamvial"] = ({"Milk_X1": shelf(d.milk_bottle)}, d.milk_bottle)
    table["Pullrope"] = ({"Tugs_X1": shelf(d.pull_rope)}, d.pull_rope)
    return table


def strips_of(module):
    """The module's strips in pack order, with the icon as the last."""
    strips, icon = modules()[module]
    out = list(strips.items())
    if icon:
        out.append((next(iter(strips)) + "_ToyBox", icon_strip(icon)))
    return out


# ---- writing -------------------------------------------------------------------------------------------

def trim(pixels, size):
    """The picture cut to what it covers: its pixels, where the cut starts and its size."""
    w, h = size
    rows = [y for y in range(h) if any(p != KEY for p in pixels[y * w:(y + 1) * w])]
    cols = [x for x in range(w) if any(pixels[y * w + x] != KEY for y in range(h))]
    if not rows:
        return [KEY], (0, 0), (1, 1)
    left, right, top, bottom = cols[0], cols[-1] + 1, rows[0], rows[-1] + 1
    cut = [pixels[y * w + x] for y in range(top, bottom) for x in range(left, right)]
    return cut, (left, top), (right - left, bottom - top)


def draw_strip(name, frames, folder, palette, quantiser, cache):
    os.makedirs(folder, exist_ok=True)
    lines = []
    icon = frames and frames[0].group == "InToyBoxA"
    if icon:
        lines.append(f"placement 0 0 48 {ICON_FRAMES * ICON_ROW}")
    else:
        lines.append(f"placement 0 0 {PLACEMENT[0]} {PLACEMENT[1]}")
    first = 0
    for i, f in enumerate(frames):
        w, h, shapes = f.picture()
        size = f.size or (w, h)
        key = (id(f.picture), f.pose.key(), size, f.picture.__code__.co_consts,
               tuple(getattr(f.picture, "__defaults__", None) or ()))
        found = cache.get(key)
        if found is None:
            found = trim(render(shapes, size[0], size[1], quantiser, f.pose), size)
            cache[key] = found
        pixels, (left, top), (fw, fh) = found
        write_bmp(os.path.join(folder, f"frame_{i:03d}.bmp"), fw, fh, pixels, palette)
        if icon:
            x, y = (48 - fw) // 2, i * ICON_ROW + (ICON_ROW - fh) // 2
        else:
            x = HOLD[0] - size[0] // 2 + f.offset[0] + left
            y = HOLD[1] - size[1] // 2 + f.offset[1] + top
        lines.append(f"frame {i} at {x} {y}")
        if i + 1 == len(frames) or frames[i + 1].group != f.group:
            lines.append(f"group {f.group} {first}-{i}")
            first = i + 1
    with open(os.path.join(folder, "groups.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


def main(argv):
    if len(argv) == 3 and argv[1] == "strips":
        if argv[2] not in modules():
            sys.exit(f"make_toy_art: no toy module {argv[2]}")
        for name, _ in strips_of(argv[2]):
            print(name)
        return
    if len(argv) not in (5, 8) or argv[1] != "draw" or (len(argv) == 8 and argv[5] != "--pack"):
        sys.exit(__doc__)
    palette = read_palette(argv[2])
    module, frames_folder = argv[3], argv[4]
    if module not in modules():
        sys.exit(f"make_toy_art: no toy module {module}")
    quantiser = Quantiser(palette)
    cache = {}
    for name, frames in strips_of(module):
        folder = os.path.join(frames_folder, name)
        draw_strip(name, frames, folder, palette, quantiser, cache)
        if len(argv) == 8:
            tool, pack = argv[6], argv[7]
            bmps = sorted(f for f in os.listdir(folder) if f.startswith("frame_"))
            subprocess.run([tool, "pack", "--resources", os.path.join(pack, name),
                            os.path.join(folder, "groups.txt")] +
                           [os.path.join(folder, b) for b in bmps], check=True)


if __name__ == "__main__":
    main(sys.argv)
