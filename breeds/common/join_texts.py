#!/usr/bin/env python3
"""join_texts.py OUT IN... : writes the inputs one after another into OUT (a breed script's
source behind its species' header and frame labels)."""
import sys

with open(sys.argv[1], "w", encoding="utf-8") as out:
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            out.write(f.read().rstrip("\n") + "\n\n")
