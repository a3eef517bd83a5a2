#!/usr/bin/env python3
"""Writes what the lint holds a species' scripts to (scriptasm lint --needs).

usage: make_needs.py SOLO ANIMATED.scp.in TABLE LABELS OUT.needs

SOLO (SPECIES.solo) lists the solo actions with their families and what their uses ask;
ANIMATED.scp.in holds the animated actions, TABLE (SPECIES.table) the neutral poses and the
placeholders, LABELS the motion clips' first frames. The output repeats SOLO's lines with
each neutral's pose frame ("neutral N FRAME"), every animated action ("made ID") and every
action still to animate ("placeholder ID"), so that the lint can tell a made action from a
placeholder and a neutral's pose from a stand-in.
"""

import re
import sys

from make_master_script import Failure, content_lines, read_animated, read_labels, read_table


def resolve(label, frames, where):
    """The frame a label names: NAME, or NAME+K for K frames on."""
    name, _, offset = label.partition("+")
    if name not in frames or (offset and not offset.isdigit()):
        raise Failure(f"{where}: no frame label {label}")
    return frames[name] + int(offset or 0)


def read_solo(path):
    lines = []
    for number, text in content_lines(path):
        words = text.split()
        where = f"{path}:{number}"
        if words[0] == "landed":
            if not all(w in "123456" and len(w) == 1 for w in words[1:]):
                raise Failure(f"{where}: landed takes family numbers 1 to 6")
        elif words[0] == "aligned-into":
            if len(words) != 2 or not words[1].isdigit():
                raise Failure(f"{where}: aligned-into takes one neutral")
        elif re.fullmatch(r"\d+", words[0]) and len(words) >= 2 and words[1] in "123456":
            for flag in words[2:]:
                if flag not in ("align", "noalign", "pose", "layer", "step", "back") and not re.fullmatch(
                    r"frames=\d+", flag
                ):
                    raise Failure(f"{where}: unknown flag \"{flag}\"")
        else:
            raise Failure(f"{where}: expected landed, aligned-into or \"ID FAMILY [flags]\"")
        lines.append(" ".join(words))
    return lines


def main(argv):
    if len(argv) != 6:
        raise Failure(__doc__.strip().splitlines()[2])
    solo = read_solo(argv[1])
    _, animated, _ = read_animated(argv[2])
    table = read_table(argv[3])
    frames = dict(read_labels(argv[4]))
    out = ["# Written by make_needs.py; edit its inputs instead."]
    out += solo
    for neutral, pose in sorted(table["poses"].items()):
        out.append(f"neutral {neutral} {resolve(pose, frames, argv[3])}")
    out += [f"made {action}" for action in sorted(animated)]
    out += [f"placeholder {action}" for action in sorted(set(table["actions"]) - set(animated))]
    with open(argv[5], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    try:
        main(sys.argv)
    except (Failure, OSError, ValueError) as error:
        sys.exit(f"make_needs: {error}")
