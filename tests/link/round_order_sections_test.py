#!/usr/bin/env python3
"""Every input section that link/headless_round.ld places is one the program still has.

The linker passes over a script's name that matches nothing, so a function renamed, moved to
another file or no longer reached leaves the round's code scattered again without a word. The
program's input sections are read from its link map; a name the script places and the map lacks
is reported, with the way to write the script anew.
Usage: round_order_sections_test.py LINK_MAP LINKER_SCRIPT
"""

import pathlib
import re
import sys

# The map's reader is the one the script is written with; a test run leaves the source tree as
# it found it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from link_map import input_sections  # noqa: E402

# One placed section a line, as tools/order_hot_code writes them: `*FILE(SECTION)`.
PLACED = re.compile(r"\s*(\*[^\s()]*)\(([^\s()]+)\)\s*$")


def main():
    link_map, script = map(pathlib.Path, sys.argv[1:3])
    present = {(pattern, name) for _, _, pattern, name in input_sections(link_map)}
    placed = [(match[1], match[2]) for line in script.read_text().splitlines()
              if (match := PLACED.match(line))]
    # A reader that found nothing would pass every script.
    if not present or not placed:
        sys.exit(f"read {len(present)} input sections from {link_map} and {len(placed)} placed "
                 f"sections from {script}: expected both to be many")
    stale = [f"{pattern}({name})" for pattern, name in placed if (pattern, name) not in present]
    if stale:
        print(f"{script} places {len(stale)} of its {len(placed)} sections that the program no "
              f"longer has (rerun tools/order_hot_code on a build to write it anew):")
        print("\n".join(f"  {entry}" for entry in stale))
        sys.exit(1)
    print(f"all {len(placed)} sections that {script.name} places are in the program")


if __name__ == "__main__":
    main()
