#!/usr/bin/env python3
"""Writes a species' full master script source for tools/scriptasm.

usage: make_master_script.py ANIMATED.scp.in TABLE CUES LABELS OUT.txt ACTIONS.uat [SOLO]
       [--sounds SPECIES.sounds SLOTS.txt]

ANIMATED.scp.in holds the header and the animated actions; TABLE (SPECIES.table) the
neutral poses and the actions not animated yet; CUES the cues behaviour code waits for
("<action> <cue>"); LABELS the motion clips' frames ("frame <clip> <first-frame> <last-frame>");
SOLO (SPECIES.solo) the solo actions, of which those the code aligns ("align") carry
alignBallToPtGo0 even as placeholders, so that the code's alignment moves the pet.
Every id below the table's count becomes an action, written in id order as the loader
requires: the animated one, else a placeholder of the table, else a spare.

An action line of either source may end in u=LIST, the species-neutral actions (UActions)
that the species' action table maps to it; ACTIONS.uat receives that table, one line
"<UAction> <script action>" for each of the 598 UActions, -1 where none is mapped.

--sounds writes in the sound verbs of SPECIES.sounds (script_sounds.py), timed by the
waves' lengths in SLOTS.txt (written by soundgen build).
"""

import re
import sys

import script_sounds


class Failure(Exception):
    pass


UACTION_COUNT = 598
# The breed range: breed modules map these, never the species' table.
BREED_UACTIONS = range(494, 597)


def parse_uactions(value, where):
    """The UActions of a u=LIST option."""
    if not re.fullmatch(r"\d+(,\d+)*", value):
        raise Failure(f"{where}: u= takes a list of UActions such as u=4,17")
    uactions = [int(u) for u in value.split(",")]
    for u in uactions:
        if u >= UACTION_COUNT:
            raise Failure(f"{where}: UAction {u} is not below {UACTION_COUNT}")
        if u in BREED_UACTIONS:
            raise Failure(f"{where}: UAction {u} is in the breed range, which breeds map")
    return uactions


def content_lines(path):
    """(line number, text without its comment) of the non-empty lines of a file."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if text:
                yield number, text


def read_labels(path):
    """Each clip's first frame, and NAME_last (its last frame) and NAME_loop (the frame a
    looping script plays up to, the last repeating the first)."""
    labels = []
    for number, text in content_lines(path):
        words = text.split()
        if len(words) != 4 or words[0] != "frame" or not all(w.isdigit() for w in words[2:]):
            raise Failure(f"{path}:{number}: expected \"frame <clip> <first-frame> <last-frame>\"")
        name, first, last = words[1], int(words[2]), int(words[3])
        labels += [(name, first), (name + "_last", last), (name + "_loop", max(first, last - 1))]
    return labels


def read_table(path):
    table = {"count": None, "spare": None, "poses": {}, "actions": {}}
    for number, text in content_lines(path):
        words = text.split()
        where = f"{path}:{number}"
        if words[0] in ("count", "spare") and len(words) == 2:
            table[words[0]] = int(words[1])
        elif words[0] == "neutral" and len(words) == 3:
            table["poses"][int(words[1])] = words[2]
        elif re.fullmatch(r"-?\d+", words[0]) and len(words) >= 3:
            action, options = int(words[0]), {"transition": 0, "glue": -1, "u": []}
            for word in words[3:]:
                key, _, value = word.partition("=")
                if key == "transition" and not value:
                    options["transition"] = 1
                elif key == "glue" and re.fullmatch(r"-?\d+", value):
                    options["glue"] = int(value)
                elif key == "u":
                    options["u"] = parse_uactions(value, where)
                else:
                    raise Failure(f"{where}: unknown option \"{word}\"")
            if action in table["actions"]:
                raise Failure(f"{where}: action {action} listed twice")
            table["actions"][action] = (int(words[1]), int(words[2]), options)
        else:
            raise Failure(f"{where}: expected count, spare, neutral or an action line")
    if table["count"] is None or table["spare"] is None:
        raise Failure(f"{path}: count and spare are required")
    return table


def read_cues(path):
    cues = {}
    for number, text in content_lines(path):
        words = text.split()
        if len(words) != 2 or not words[0].isdigit():
            raise Failure(f"{path}:{number}: expected \"<action> <cue>\"")
        cues.setdefault(int(words[0]), []).append(words[1])
    return cues


def read_animated(path):
    """The header text, each action's text by id (comment lines just above an action go
    with it) and each action's UActions, whose u=LIST is taken off its action line."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    header, blocks, pending, current, uactions = [], {}, [], None, {}
    for number, line in enumerate(lines, 1):
        code, hash_, comment = line.partition("#")
        words = code.split()
        if words and words[0] == "action":
            if len(words) < 2 or not words[1].isdigit():
                raise Failure(f"{path}:{number}: an action line starts \"action <id>\"")
            current = int(words[1])
            if current in blocks:
                raise Failure(f"{path}:{number}: action {current} written twice")
            marks = [w for w in words if w.startswith("u=")]
            if marks:
                if len(marks) > 1:
                    raise Failure(f"{path}:{number}: one u= per action")
                uactions[current] = parse_uactions(marks[0][2:], f"{path}:{number}")
                line = " ".join(w for w in words if not w.startswith("u="))
                if hash_:
                    line += "  #" + comment
            blocks[current] = pending + [line]
            pending = []
        elif not words and line.strip():
            pending.append(line)
        else:
            # A blank line parts a comment from the action below it.
            (header if current is None else blocks[current]).extend(pending + [line])
            pending = []
    text = {k: "\n".join(v) for k, v in blocks.items()}
    return "\n".join(header).rstrip() + "\n", text, uactions


def write_action_table(path, species, marks):
    """The species' action table from each action's UActions."""
    table = [-1] * UACTION_COUNT
    for action in sorted(marks):
        for u in marks[action]:
            if table[u] != -1:
                raise Failure(f"UAction {u} is mapped to both {table[u]} and {action}")
            table[u] = action
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"# The {species}'s action table: for each species-neutral action (UAction), the\n")
        f.write("# script action that plays it, -1 for none. Written by make_master_script.py\n")
        f.write("# from the u= marks of the script sources; edit those instead.\n")
        f.writelines(f"{u} {action}\n" for u, action in enumerate(table))


def read_aligned(path):
    """The solo actions whose scripts must carry alignBallToPtGo0."""
    aligned = set()
    for _, text in content_lines(path):
        words = text.split()
        if words[0].isdigit() and "align" in words[2:]:
            aligned.add(int(words[0]))
    return aligned


def main(argv):
    argv, sounds = script_sounds.take_option(argv)
    if len(argv) not in (7, 8):
        raise Failure(__doc__.strip().splitlines()[2])
    aligned = read_aligned(argv[7]) if len(argv) == 8 else set()
    header, animated, marks = read_animated(argv[1])
    table = read_table(argv[2])
    cues = read_cues(argv[3])
    labels = read_labels(argv[4])
    count, poses = table["count"], table["poses"]
    spare_pose = poses.get(table["spare"])
    if spare_pose is None:
        raise Failure(f"{argv[2]}: the spare neutral {table['spare']} has no pose")

    for action, (_, _, options) in table["actions"].items():
        if options["u"]:
            marks[action] = options["u"]
    for action in animated:
        if action >= count:
            raise Failure(f"{argv[1]}: action {action} is not below the count {count}")
        if action in table["actions"]:
            raise Failure(f"action {action} is both animated and listed in {argv[2]}")

    def pose(neutral, other):
        if neutral in poses:
            return poses[neutral]
        if other in poses:  # the any-neutral code: the other end's pose
            return poses[other]
        return spare_pose

    out = [header, "\n# Frame labels of the motion clips.\n"]
    out += [f"frame {name} {frame}\n" for name, frame in labels]
    for action in range(count):
        if action in animated:
            out.append("\n" + animated[action] + "\n")
            continue
        if action in table["actions"]:
            source, target, options = table["actions"][action]
            flags = "".join(
                f" {key} {options[key]}"
                for key, plain in (("glue", -1), ("transition", 0))
                if options[key] != plain
            )
            words = [pose(source, target)]
            words += ["alignBallToPtGo0"] if action in aligned else []
            words += [f"cueCode1 {cue}" for cue in cues.get(action, [])]
            words.append(pose(target, source))
            out.append(f"\naction {action} from {source} to {target}{flags}  # not animated yet\n")
        else:
            spare = table["spare"]
            out.append(f"\naction {action} from {spare} to {spare}  # spare\n")
            words = [spare_pose] + [f"cueCode1 {cue}" for cue in cues.get(action, [])]
            words.append(spare_pose)
        out.append("script " + " ".join(words) + " end\n")
    with open(argv[5], "w", encoding="utf-8") as f:
        f.write("# Written by make_master_script.py; edit its inputs instead.\n")
        f.write(sounds.apply("".join(out), set(animated), marks))
    species = argv[1].replace("\\", "/").rsplit("/", 1)[-1].split(".")[0]
    write_action_table(argv[6], species, marks)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except (Failure, script_sounds.Failure, OSError, ValueError) as error:
        sys.exit(f"make_master_script: {error}")
