#!/usr/bin/env python3
"""Compares a screenshot of the window's client area, cell by cell, with the screen rows that the
Linux build's headless display gives for the same keys.

screen_cells.py SCREENSHOT.png HEADLESS_OUTPUT [ROW COLUMN of the caret's cell, skipped]
                [--unlike HEADLESS_OUTPUT ROW COLUMN]

With --unlike, the screenshot must also disagree with a second screen (the one before a key): the
caret is a bar across its cell, so a window that lost the last key, its caret where that key's
character belongs, agrees with both. Exits 2 when it agrees with both.

Fonts differ between machines, so no pixel is compared with a drawing of our own. Instead the
screenshot is cut into 80 by 25 cells (the cell size is the one that leaves equal room for both
scroll bars) and must agree with the rows: every space is bare background, every other character
has ink, all cells of one character look alike, and two characters look alike only when they are
the same letter in the Latin and the Greek alphabet. Exits 1 and says where it disagrees."""
import subprocess
import sys

COLUMNS, ROWS = 80, 25
# Latin and Greek capitals (and the small o and omicron) that one glyph may serve.
HOMOGLYPHS = {frozenset(pair) for pair in
              ["AΑ", "BΒ", "EΕ", "ZΖ", "HΗ", "IΙ", "KΚ", "MΜ", "NΝ", "OΟ", "PΡ", "TΤ", "YΥ", "XΧ",
               "oο"]}


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return width, height, raw


def cell_size(width, height):
    for cw in range(4, 33):
        for ch in range(6, 49):
            bar = width - COLUMNS * cw
            if bar == height - ROWS * ch and 8 <= bar <= 40:
                return cw, ch
    return None


def expected_rows(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("cursor: ")) + 1
    return [line.ljust(COLUMNS) for line in lines[start:start + ROWS]]


def disagreements(width, raw, size, rows, skip):
    cw, ch = size

    def cell(r, c):
        return b"".join(raw[((r * ch + y) * width + c * cw) * 3:((r * ch + y) * width + (c + 1) * cw) * 3]
                        for y in range(ch))

    background = raw[0:3]
    blank = background * (cw * ch)
    faults, looks = [], {}
    for r in range(ROWS):
        for c in range(COLUMNS):
            if skip == (r, c):
                continue
            want, image = rows[r][c], cell(r, c)
            if (want == " ") != (image == blank):
                faults.append(f"row {r + 1} column {c + 1}: {want!r} " +
                              ("has ink" if want == " " else "is blank"))
            looks.setdefault(want, set()).add(image)
    for char, images in looks.items():
        if len(images) > 1:
            faults.append(f"{char!r} is drawn {len(images)} ways")
    chars = [c for c in looks if c != " "]
    for i, a in enumerate(chars):
        for b in chars[i + 1:]:
            if looks[a] & looks[b] and frozenset((a, b)) not in HOMOGLYPHS:
                faults.append(f"{a!r} and {b!r} look alike")
    return faults


def main(shot, screens):
    width, height, raw = pixels(shot)
    size = cell_size(width, height)
    if size is None:
        print(f"{width}x{height} is no window of 80 by 25 cells with two scroll bars")
        return 1
    faults = disagreements(width, raw, size, expected_rows(screens[0][0]), screens[0][1])
    if faults:
        print(f"cells of {size[0]}x{size[1]} px disagree with the rows:")
        print("\n".join(faults[:20]))
        return 1
    if len(screens) > 1 and not disagreements(width, raw, size, expected_rows(screens[1][0]),
                                              screens[1][1]):
        print("the window agrees with the screens both before and after the key")
        return 2
    print(f"all 2000 cells of {size[0]}x{size[1]} px agree with the rows")
    return 0


def screen(args):
    return args[0], (int(args[1]), int(args[2])) if len(args) == 3 else None


if __name__ == "__main__":
    args = sys.argv[2:]
    unlike = []
    if "--unlike" in args:
        at = args.index("--unlike")
        args, unlike = args[:at], [screen(args[at + 1:])]
    sys.exit(main(sys.argv[1], [screen(args)] + unlike))
