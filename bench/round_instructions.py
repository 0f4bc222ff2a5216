#!/usr/bin/env python3
"""Instructions of a whole nine-move headless round, counted by callgrind (valgrind).

Counts are repeatable from run to run, unlike times, so this is the figure to compare before and
after a change to the terminal or the screen model. Prints the total and the instructions spent
in the terminal's drawing (Terminal::Draw and everything it calls), in putting written bytes on
the screen (Screen::Write), and in the dynamic loader before the program's own start.
"""

import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

from round_vs_empty import KEYS

# What to report: a label and a pattern for the function's line in callgrind_annotate's inclusive
# listing.
PARTS = [
    ("drawing (Terminal::Draw)", r"triliza::Terminal::Draw\(\)"),
    ("screen writes (Screen::Write)", r"triliza::Screen::Write\("),
    ("dynamic loader start-up (_dl_start)", r":_dl_start "),
]


def inclusive_counts(profile):
    listing = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100",
                              str(profile)], capture_output=True, text=True, check=True).stdout
    counts = {}
    for label, pattern in PARTS:
        total = 0
        for line in listing.splitlines():
            if re.search(pattern, line):
                total = max(total, int(line.split()[0].replace(",", "")))
        counts[label] = total
    match = re.search(r"^\s*([\d,]+) .*PROGRAM TOTALS", listing, re.M)
    return int(match.group(1).replace(",", "")), counts


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(root / "build"), help="build directory")
    parser.add_argument("--no-build", action="store_true", help="use the program as built")
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    if not args.no_build:
        subprocess.run(["cmake", "--build", build, "--target", "triliza"], check=True,
                       stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as scratch:
        profile = pathlib.Path(scratch) / "callgrind.out"
        with tempfile.TemporaryFile() as keys:
            keys.write(KEYS.encode("utf-8"))
            keys.seek(0)
            subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}",
                            str(build / "triliza"), "--display=headless"],
                           stdin=keys, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           check=True)
        total, counts = inclusive_counts(profile)
    print(f"whole round: {total:,} instructions")
    for label, count in counts.items():
        print(f"  {label}: {count:,} ({100 * count / total:.1f}%)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
