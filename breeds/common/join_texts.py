#!/usr/bin/env python3
"""join_texts.py OUT HEADER LABELS SOURCE : writes a breed script's full source into OUT: the
species' header, the frame labels of the species' motion clips ("frame <clip> <first>
<last>" lines become the labels CLIP, CLIP_last and CLIP_loop, the last but one, up to
which a looping script plays), then the breed's own source."""
import sys


def labels(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) != 4 or words[0] != "frame":
                sys.exit(f"{path}: expected \"frame <clip> <first-frame> <last-frame>\": {line}")
            name, first, last = words[1], int(words[2]), int(words[3])
            out += [f"frame {name} {first}", f"frame {name}_last {last}",
                    f"frame {name}_loop {max(first, last - 1)}"]
    return "\n".join(out)


out_path, header, label_file, source = sys.argv[1:5]
with open(out_path, "w", encoding="utf-8") as out:
    with open(header, encoding="utf-8") as f:
        out.write(f.read().rstrip("\n") + "\n\n")
    out.write(labels(label_file) + "\n\n")
    with open(source, encoding="utf-8") as f:
        out.write(f.read())
