#!/usr/bin/env python3
"""Writes the state-name tables ("STBL" resources) of the program's pack from the name
lists beside this script: one <number>.txt a table, one name a line, lines beginning with
# left out. A table is its names, each ended by a zero byte."""
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "packs" / "Kibo II" / "STBL"
out.mkdir(parents=True, exist_ok=True)
for source in sorted(here.glob("*.txt")):
    names = [line.strip() for line in source.read_text().splitlines()
             if line.strip() and not line.startswith("#")]
    data = b"".join(name.encode("ascii") + b"\0" for name in names)
    (out / (source.stem + ".stbl")).write_bytes(data)
