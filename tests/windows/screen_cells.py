#!/usr/bin/env python3
"""Compares a screenshot of the window's client area, cell by cell, with the screen rows that the
Linux build's headless display gives for the same keys.

screen_cells.py SCREENSHOT.png HEADLESS_OUTPUT [ROW COLUMN of the caret's cell, skipped]
                [--unlike HEADLESS_OUTPUT ROW COLUMN]
screen_cells.py SCREENSHOT.png HEADLESS_OUTPUT [ROW COLUMN] --part-of FULL_SCREENSHOT.png
screen_cells.py --geometry FULL_SCREENSHOT.png

With --unlike, the screenshot must also disagree with a second screen (the one before a key): the
caret is a bar across its cell, so a window that lost the last key, its caret where that key's
character belongs, agrees with both. Exits 2 when it agrees with both.

Fonts differ between machines, so no pixel is compared with a drawing of our own. Instead the
screenshot is cut into 80 by 25 cells (the cell size is the one that leaves equal room for both
scroll bars) and must agree with the rows: every space is bare background, every other character
has ink, all cells of one character look alike, and two characters look alike only when they are
the same letter in the Latin and the Greek alphabet. Exits 1 and says where it disagrees.

With --part-of, the window was made smaller and shows only a part of the screen: the cell size and
the scroll bars' width are those of FULL_SCREENSHOT, a screenshot of the same window showing the
whole screen. Prints the first row and column (from 0, as the headless output's cursor line) of
every view whose whole cells agree with the rows, one view a line, and exits 1 when none does.
--geometry prints a cell's width and height and the scroll bars' width, in pixels, of a screenshot
of the window that shows the whole screen."""
import subprocess
import sys
from collections import Counter

COLUMNS, ROWS = 80, 25
# Latin and Greek capitals (and the small o and omicron) that one glyph may serve.
HOMOGLYPHS = {frozenset(pair) for pair in
              ["AΑ", "BΒ", "EΕ", "ZΖ", "HΗ", "IΙ", "KΚ", "MΜ", "NΝ", "OΟ", "PΡ", "TΤ", "YΥ", "XΧ",
               "oο"]}


def image_size(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    return int(size[0]), int(size[1])


def pixels(path):
    width, height = image_size(path)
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


def cell_images(width, raw, size, rows, columns):
    """The pixels of each whole cell of the client area, row by row."""
    cw, ch = size

    def cell(r, c):
        return b"".join(raw[((r * ch + y) * width + c * cw) * 3:((r * ch + y) * width + (c + 1) * cw) * 3]
                        for y in range(ch))

    return [[cell(r, c) for c in range(columns)] for r in range(rows)]


def disagreements(images, blank, rows, origin=(0, 0), skip=None, enough=None):
    """Where the cells shown from `origin` disagree with the screen's rows; at most `enough`."""
    faults, looks = [], {}
    for r, image_row in enumerate(images):
        for c, image in enumerate(image_row):
            at = (origin[0] + r, origin[1] + c)
            if skip == at:
                continue
            want = rows[at[0]][at[1]]
            if (want == " ") != (image == blank):
                faults.append(f"row {at[0] + 1} column {at[1] + 1}: {want!r} " +
                              ("has ink" if want == " " else "is blank"))
                if len(faults) == enough:
                    return faults
            looks.setdefault(want, set()).add(image)
    for char, shown in looks.items():
        if len(shown) > 1:
            faults.append(f"{char!r} is drawn {len(shown)} ways")
    chars = [c for c in looks if c != " "]
    for i, a in enumerate(chars):
        for b in chars[i + 1:]:
            if looks[a] & looks[b] and frozenset((a, b)) not in HOMOGLYPHS:
                faults.append(f"{a!r} and {b!r} look alike")
    return faults


def main(shot, screens):
    width, height, raw = pixels(shot)
    if (full := geometry(width, height)) is None:
        return 1
    size = full[0]
    images = cell_images(width, raw, size, ROWS, COLUMNS)
    blank = raw[0:3] * (size[0] * size[1])
    faults = disagreements(images, blank, expected_rows(screens[0][0]), skip=screens[0][1])
    if faults:
        print(f"cells of {size[0]}x{size[1]} px disagree with the rows:")
        print("\n".join(faults[:20]))
        return 1
    if len(screens) > 1 and not disagreements(images, blank, expected_rows(screens[1][0]),
                                              skip=screens[1][1]):
        print("the window agrees with the screens both before and after the key")
        return 2
    print(f"all 2000 cells of {size[0]}x{size[1]} px agree with the rows")
    return 0


def geometry(width, height):
    """The cell size and the scroll bars' width of a window that shows the whole screen."""
    size = cell_size(width, height)
    if size is None:
        print(f"{width}x{height} is no window of 80 by 25 cells with two scroll bars")
        return None
    return size, width - COLUMNS * size[0]


def views(shot, expected, full_shot):
    """The origins of the views of the screen that a smaller window's screenshot agrees with."""
    if (full := geometry(*image_size(full_shot))) is None:
        return 1
    size, bar = full
    width, height, raw = pixels(shot)
    columns = min(COLUMNS, (width - bar) // size[0])
    rows = min(ROWS, (height - bar) // size[1])
    if columns < 1 or rows < 1:
        print(f"{width}x{height} shows no whole cell")
        return 1
    images = cell_images(width, raw, size, rows, columns)
    # The window's background is what most of its client area shows.
    client = Counter(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]
                     for y in range(rows * size[1]) for x in range(columns * size[0]))
    blank = client.most_common(1)[0][0] * (size[0] * size[1])
    screen_rows = expected_rows(expected[0])
    agreeing = [(r, c) for r in range(ROWS - rows + 1) for c in range(COLUMNS - columns + 1)
                if not disagreements(images, blank, screen_rows, (r, c), expected[1], enough=1)]
    if not agreeing:
        print(f"no view of {columns}x{rows} cells agrees with the rows")
        return 1
    for r, c in agreeing:
        print(r, c)
    return 0


def screen(args):
    return args[0], (int(args[1]), int(args[2])) if len(args) == 3 else None


if __name__ == "__main__":
    if sys.argv[1] == "--geometry":
        if (full := geometry(*image_size(sys.argv[2]))) is None:
            sys.exit(1)
        print(*full[0], full[1])
        sys.exit(0)
    args = sys.argv[2:]
    if "--part-of" in args:
        at = args.index("--part-of")
        sys.exit(views(sys.argv[1], screen(args[:at]), args[at + 1]))
    unlike = []
    if "--unlike" in args:
        at = args.index("--unlike")
        args, unlike = args[:at], [screen(args[at + 1:])]
    sys.exit(main(sys.argv[1], [screen(args)] + unlike))
