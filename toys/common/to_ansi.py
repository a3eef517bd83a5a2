"""Rewrites UTF-8 text files in place in Windows-1252, the encoding the program draws its
texts from; a character that encoding lacks stops the build with the file named."""
import sys

for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as source:
        text = source.read()
    try:
        data = text.encode("cp1252")
    except UnicodeEncodeError as error:
        sys.exit(f"{path}: {error}")
    with open(path, "wb") as target:
        target.write(data)
