#!/usr/bin/env python3
"""Plays every made step of a species ten times back to back through scriptplay, as the
pet pushes a step after a step, and checks that the steps carry it across the floor and
neither up nor down it.

usage: check_steps.py SCRIPTPLAY ROOT SPECIES NEEDS

ROOT is the program root the build wrote ("\\KboFiles\\<Species>\\..."), NEEDS the file
make_needs.py wrote. Side on (rotation 64, the nose to the left) a forward step moves the
pet to the left and a backward one to the right; ten steps may end at most ten pixels
(a pixel a step) higher or lower than they began.
"""

import re
import subprocess
import sys

PUSHES = 10
LEAST_PER_STEP = 4  # pixels


def steps(needs):
    made, wanted = set(), []
    with open(needs, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "made":
                made.update(int(w) for w in words[1:])
            elif words[0].isdigit() and "step" in words[2:]:
                wanted.append((int(words[0]), "back" in words[2:]))
    return [(action, back) for action, back in wanted if action in made]


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__.strip().splitlines()[3])
    tool, root, species, needs = argv[1:]
    folder = species.capitalize()
    base = f"\\KboFiles\\{folder}\\{folder}"
    failures = []
    for action, backward in steps(needs):
        run = subprocess.run(
            [tool, base + ".crd", base + ".bhd", f"{root}/KboFiles/{folder}/{folder}.scp",
             str(action), "--repeat", str(PUSHES), "--rotation", "64", "--root", root],
            capture_output=True, text=True)
        found = re.search(r"^travel (-?\d+) (-?\d+) over", run.stdout, re.M)
        if run.returncode != 0 or not found:
            failures.append(f"action {action}: scriptplay failed: {run.stderr.strip()}")
            continue
        across, up = int(found.group(1)), int(found.group(2))
        ahead = across if backward else -across
        if ahead < LEAST_PER_STEP * PUSHES:
            failures.append(f"action {action}: {PUSHES} steps move it {ahead} pixels "
                            f"{'back' if backward else 'forward'}")
        if abs(up) > PUSHES:
            failures.append(f"action {action}: {PUSHES} steps end {-up} pixels up")
    for failure in failures:
        print(f"check_steps: {species}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
