#!/usr/bin/env python3
"""The licence at the root is the one debian/copyright names for the whole tree: its copyright
line carries the same holders and years, and its text is that of the licence's paragraph there,
word for word and line for line.

Usage: license_test.py SOURCE_ROOT
"""

import pathlib
import sys


def paragraphs(text):
    """debian/copyright's paragraphs, each as a list of its lines."""
    found, current = [], []
    for line in text.splitlines():
        if line.strip():
            current.append(line)
        elif current:
            found.append(current)
            current = []
    if current:
        found.append(current)
    return found


def field(paragraph, name):
    """A field's first line and its continuation lines, the latter as written (" ." is a blank
    line), or None when the paragraph has no such field."""
    for at, line in enumerate(paragraph):
        if line.startswith(name + ":"):
            rest = []
            for continuation in paragraph[at + 1:]:
                if not continuation.startswith(" "):
                    break
                rest.append("" if continuation == " ." else continuation[1:])
            return line[len(name) + 1:].strip(), rest
    return None


def main():
    root = pathlib.Path(sys.argv[1])
    license_file = root / "LICENSE"
    if not license_file.is_file():
        sys.exit("FAIL: there is no LICENSE at the root")
    stanzas = paragraphs((root / "debian" / "copyright").read_text(encoding="utf-8"))
    whole_tree = next((p for p in stanzas if field(p, "Files") == ("*", [])), None)
    if whole_tree is None:
        sys.exit("FAIL: debian/copyright has no stanza for Files: *")
    holders, _ = field(whole_tree, "Copyright")
    name, _ = field(whole_tree, "License")
    text = next((field(p, "License")[1] for p in stanzas
                 if field(p, "License") and field(p, "License")[0] == name
                 and field(p, "Files") is None), None)
    if not text:
        sys.exit(f"FAIL: debian/copyright has no text for the licence {name}")

    failures = []
    lines = license_file.read_text(encoding="utf-8").splitlines()
    if lines[:2] != [f"Copyright {holders}", ""]:
        failures.append(f"LICENSE begins {lines[:2]!r}, debian/copyright says "
                        f"'Copyright: {holders}'")
    if lines[2:] != text:
        failures.append(f"LICENSE's text is not that of {name} in debian/copyright")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
