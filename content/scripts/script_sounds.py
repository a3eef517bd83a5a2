"""The sound verbs of a species' scripts, from SPECIES.sounds (make_master_script.py's
--sounds option).

SPECIES.sounds says which actions sound, with what family and where; the slots text that
`soundgen build` writes (slots.txt) gives each family's slots and its waves' lengths in
the lists the scripts play through. Lines ('#' starts a comment):

  lists LIST ...            the sound lists (soundgen's names) a pet of the species plays
                            the scripts through: they share one layout, and every family
                            must lie in the same slots of each
  pitch CENTRE SPREAD       the voice's playback rate in tens of hertz (the waves' own
                            is 2205) and its spread in percent, drawn at every call
  family NAME voice|body MOUTH
                            a family the scripts play: a voice at the voice's pitch, a
                            body sound at the wave's own rate; MOUTH is how an overlay
                            moves the mouth: "-" (closed), "open N" (opened N steps of
                            the eight of the voice clip), "flutter N" (held open,
                            trembling, as in a growl) or "yawn" (opened wide, slowly)
  overlay ACTION FAMILY [volume V] [join]
                            a vocal overlay of the base sound tables: its scripts play the
                            family on a layer as the mouth opens, and last as long as the
                            family's longest wave; with join they end 100 ms before its
                            shortest ends, so that a re-push sounds on into the faded tail
                            and the cycles join without a gap
  sound ACTION FAMILY at start|CUE [chance P] [volume V]
                            a moment of an action (animated, or a placeholder of the
                            table): every script plays the family as it starts, or at
                            each cueCode1 CUE, in P percent of the plays. ACTION is a
                            script action, or u=N: the one the species' action table
                            maps species-neutral action N to (the sources' u= marks), so
                            that the sound follows the action when the table changes

Every sound sets the volume (default 100, full) and pitch before it plays, since both stay
on the sprite: a soft purr's volume or a voice's pitch would otherwise carry over to the
next lap. Nothing loops: soundStop0 does nothing, so a looped sound could not be stopped.
An overlay the table holds as a placeholder is written here in full; an animated one gets
its sound as each script starts.
"""

import math
import re

FRAME_MS = 30  # one script frame at the pet's pace
JOIN_TAIL_MS = 100  # the faded tail a re-pushed cycle sounds on into
MOUTH_STEPS = 8  # the voice clip: voice+0 closed to voice+8 wide
MAX_OPERANDS = 5  # soundPlay1 to soundPlay5


class Failure(Exception):
    pass


def content_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if text:
                yield number, text.split()


def number(text, where, low, high):
    if not re.fullmatch(r"-?\d+", text) or not low <= int(text) <= high:
        raise Failure(f"{where}: \"{text}\" is not a number from {low} to {high}")
    return int(text)


def options(words, where, allowed):
    """KEY VALUE pairs and lone flags after the fixed words of a line."""
    found, i = {}, 0
    while i < len(words):
        key = words[i]
        if key not in allowed:
            raise Failure(f"{where}: unknown option \"{key}\"")
        if allowed[key] is None:
            found[key] = True
            i += 1
        else:
            if i + 1 >= len(words):
                raise Failure(f"{where}: {key} needs a value")
            found[key] = words[i + 1]
            i += 2
    return found


def read_slots(path):
    """(list, family) -> (first slot, count, shortest ms, longest ms)."""
    slots = {}
    for number_, words in content_lines(path):
        if len(words) != 6 or not all(re.fullmatch(r"\d+", w) for w in words[2:]):
            raise Failure(f"{path}:{number_}: expected \"LIST FAMILY FIRST COUNT SHORTEST LONGEST\"")
        slots[(words[0], words[1])] = tuple(int(w) for w in words[2:])
    return slots


class Family:
    def __init__(self, name, kind, mouth):
        self.name, self.kind, self.mouth = name, kind, mouth
        self.slots = []  # the family's slots, alike in every list
        self.shortest = self.longest = 0


class Sounds:
    def __init__(self, path, slots_path):
        self.path = path
        self.lists, self.pitch, self.families = [], None, {}
        self.overlays, self.moments = {}, {}
        slots = read_slots(slots_path)
        for line, words in content_lines(path):
            where = f"{path}:{line}"
            kind = words[0]
            if kind == "lists" and len(words) > 1:
                self.lists = words[1:]
            elif kind == "pitch" and len(words) == 3:
                self.pitch = (number(words[1], where, 1000, 4410), number(words[2], where, 0, 20))
            elif kind == "family" and len(words) >= 4:
                self.add_family(words, where, slots)
            elif kind == "overlay" and len(words) >= 3:
                action = number(words[1], where, 0, 99999)
                if action in self.overlays:
                    raise Failure(f"{where}: overlay {action} given twice")
                extra = options(words[3:], where, {"volume": "", "join": None})
                self.overlays[action] = (self.family(words[2], where),
                                         self.volume(extra, where), "join" in extra)
            elif kind == "sound" and len(words) >= 5 and words[3] == "at":
                if words[1].startswith("u="):
                    action = ("u", number(words[1][2:], where, 0, 597))
                else:
                    action = number(words[1], where, 0, 99999)
                extra = options(words[5:], where, {"chance": "", "volume": ""})
                chance = number(extra["chance"], where, 1, 99) if "chance" in extra else None
                self.moments.setdefault(action, []).append(
                    (self.family(words[2], where), words[4], chance, self.volume(extra, where),
                     where))
            else:
                raise Failure(f"{where}: expected lists, pitch, family, overlay or sound")
        if not self.lists or not self.pitch:
            raise Failure(f"{path}: lists and pitch are required")

    def add_family(self, words, where, slots):
        name, kind, mouth = words[1], words[2], words[3:]
        if kind not in ("voice", "body"):
            raise Failure(f"{where}: a family is a voice or a body sound, not \"{kind}\"")
        if mouth[0] in ("open", "flutter") and len(mouth) == 2:
            mouth = (mouth[0], number(mouth[1], where, 1, MOUTH_STEPS))
        elif mouth in (["-"], ["yawn"]):
            mouth = (mouth[0], 0)
        else:
            raise Failure(f"{where}: a mouth is -, open N, flutter N or yawn")
        family = Family(name, kind, mouth)
        if not self.lists:
            raise Failure(f"{where}: the lists come before the families")
        for list_name in self.lists:
            found = slots.get((list_name, name))
            if not found:
                raise Failure(f"{where}: the list {list_name} has no family {name}")
            first, count, shortest, longest = found
            if family.slots and family.slots != list(range(first, first + count)):
                raise Failure(f"{where}: {name} lies in other slots in {list_name}")
            family.slots = list(range(first, first + count))
            family.shortest = min(family.shortest or shortest, shortest)
            family.longest = max(family.longest, longest)
        if len(family.slots) > MAX_OPERANDS:
            raise Failure(f"{where}: {name} has {len(family.slots)} slots; a verb plays "
                          f"one of at most {MAX_OPERANDS}")
        self.families[name] = family

    def family(self, name, where):
        if name not in self.families:
            raise Failure(f"{where}: no family line for {name}")
        return self.families[name]

    @staticmethod
    def volume(extra, where):
        return number(extra["volume"], where, 0, 100) if "volume" in extra else 100

    def verbs(self, family, volume):
        """Pitch, volume and the play verb of one sound."""
        if family.kind == "voice":
            centre, spread = self.pitch
            low, high = centre * (100 - spread) // 100, -(-centre * (100 + spread) // 100)
            pitch = f"rand2 {low} {high}"
        else:
            pitch = "0"
        slots = " ".join(str(s) for s in family.slots)
        return (f"soundSetPitch1 {pitch} soundSetVolume1 {volume} "
                f"soundPlay{len(family.slots)} {slots}")

    def frames(self, family, join):
        """How many frames a sounding overlay lasts, the voice's lowest pitch stretching
        its waves."""
        if join:
            return max(1, (family.shortest - JOIN_TAIL_MS) // FRAME_MS)
        stretch = 1.0
        if family.kind == "voice":
            centre, spread = self.pitch
            stretch = 2205 / (centre * (100 - spread) // 100)
        return max(1, math.ceil(family.longest * stretch / FRAME_MS))

    @staticmethod
    def mouth(family, count):
        """The voice clip's steps for each frame from the sound on: the mouth opens, holds
        and closes within count frames."""
        shape, wide = family.mouth
        if shape == "-":
            return [0] * count
        if shape == "yawn":
            opening = max(1, count // 3)
            closing = max(1, count // 4)
            held = max(0, count - opening - closing)
            steps = [round(MOUTH_STEPS * (i + 1) / opening) for i in range(opening)]
            steps += [MOUTH_STEPS] * held
            steps += [round(MOUTH_STEPS * (closing - 1 - i) / closing) for i in range(closing)]
            return steps[:count]
        half = max(1, wide // 2)
        if count <= 3:
            return [wide, half, 0][:count]
        held = count - 3
        hold = [wide] * held
        if shape == "flutter":
            # A rumble: the jaw gives a little every other frame.
            hold = [wide if (i // 2) % 2 == 0 else max(0, wide - 1) for i in range(held)]
        return [half] + hold + [half, 0]

    def overlay_text(self, action, source, target, family, volume, join):
        count = self.frames(family, join)
        steps = self.mouth(family, count)
        frames = " ".join("voice" if s == 0 else f"voice+{s}" for s in steps)
        lines = [f"action {action} from {source} to {target}  # vocal overlay: {family.name}",
                 "script",
                 "    voice",
                 f"    {self.verbs(family, volume)}",
                 f"    {frames}",
                 "end"]
        return "\n".join(lines)

    def resolve(self, marks):
        """The moments by script action, u=N taken through the action table's marks."""
        table = {u: action for action, us in marks.items() for u in us}
        moments = {}
        for key, items in self.moments.items():
            action = key
            if isinstance(key, tuple):
                action = table.get(key[1])
                if action is None:
                    raise Failure(f"{items[0][4]}: the action table maps nothing to "
                                  f"UAction {key[1]}")
            moments.setdefault(action, []).extend(items)
        for action in self.overlays:
            if action in moments:
                raise Failure(f"{self.path}: action {action} is an overlay and has a sound line")
        return moments

    def apply(self, text, animated, marks):
        """The master script source with every sound of the file in place; marks gives
        each script action's species-neutral actions."""
        moments = self.resolve(marks)
        segments = re.split(r"(?m)^(?=action \d+)", text)
        seen = set()
        for i, segment in enumerate(segments):
            head = re.match(r"action (\d+) from (\S+) to (\S+)", segment)
            if not head:
                continue
            action = int(head.group(1))
            seen.add(action)
            if action in self.overlays:
                segments[i] = self.voice_overlay(segment, action, head, action in animated)
            elif action in moments:
                for family, at, chance, volume, where in moments[action]:
                    segments[i] = self.place(segment=segments[i], at=at, where=where,
                                             verbs=self.verbs(family, volume), chance=chance)
        for action in list(self.overlays) + list(moments):
            if action not in seen:
                raise Failure(f"{self.path}: action {action} is not in the scripts")
        return "".join(segments)

    def voice_overlay(self, segment, action, head, animated):
        family, volume, join = self.overlays[action]
        if animated:
            return self.place(segment, "start", f"{self.path}: overlay {action}",
                              self.verbs(family, volume), None)
        # The placeholder's action and script lines give way; the comments after them stay.
        lines = segment.split("\n")
        last = max(i for i, line in enumerate(lines)
                   if re.search(r"(^|\s)end$", line.split("#", 1)[0].strip()))
        written = self.overlay_text(action, head.group(2), head.group(3), family, volume, join)
        return written + "\n" + "\n".join(lines[last + 1:])

    @staticmethod
    def place(segment, at, where, verbs, chance):
        if chance is not None:
            verbs = f"startLoopChance1 {chance} {verbs} endLoop0"
        if at == "start":
            pattern = r"^(\s*script)\b"
        else:
            pattern = r"\b(cueCode1\s+" + re.escape(at) + r")(?![\w+])"
        lines, placed = segment.split("\n"), 0
        for n, line in enumerate(lines):
            code, hash_, comment = line.partition("#")
            code, found = re.subn(pattern, lambda m: m.group(1) + " " + verbs, code)
            placed += found
            lines[n] = code + hash_ + comment
        if not placed:
            raise Failure(f"{where}: the action has no {'script' if at == 'start' else 'cueCode1 ' + at}")
        return "\n".join(lines)


class NoSounds:
    def apply(self, text, animated, marks):
        return text


def take_option(argv):
    """argv without "--sounds SPECIES.sounds SLOTS.txt", and the sounds they name."""
    if "--sounds" not in argv:
        return argv, NoSounds()
    at = argv.index("--sounds")
    if at + 2 >= len(argv):
        raise Failure("--sounds takes SPECIES.sounds and the slots text")
    return argv[:at] + argv[at + 3:], Sounds(argv[at + 1], argv[at + 2])
