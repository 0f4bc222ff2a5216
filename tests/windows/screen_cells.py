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
import pathlib
import subprocess
import sys
from collections import Counter

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from headless_screen import parse  # noqa: E402

COLUMNS, ROWS = 80, 25
# Latin and Greek capitals (and the small o and omicron) that one glyph may serve.
HOMOGLYPHS = {frozenset(pair) for pair in
              ["AΑ", "BΒ", "EΕ", "ZΖ", "HΗ", "IΙ", "KΚ", "MΜ", "NΝ", "OΟ", "PΡ", "TΤ", "YΥ", "XΧ",
               "oο"]}


class Picture:
    """The RGB pixels of a picture in the PPM form (P6, 8 bits a channel)."""

    def __init__(self, ppm):
        fields, at = [], 0
        while len(fields) < 4:  # magic, width, height, largest value, each after blanks
            while ppm[at:at + 1].isspace():
                at += 1
            end = at
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[at:end])
            at = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"not an 8-bit PPM picture: {fields}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.raw = ppm[at + 1:at + 1 + self.width * self.height * 3]


def read_picture(path):
    return Picture(subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"], check=True,
                                  capture_output=True).stdout)


def cell_size(width, height):
    for cw in range(4, 33):
        for ch in range(6, 49):
            bar = width - COLUMNS * cw
            if bar == height - ROWS * ch and 8 <= bar <= 40:
                return cw, ch
    return None


def geometry(picture):
    """The cell size and the scroll bars' width of a picture of the window showing the whole
    screen; None when it shows no such window."""
    size = cell_size(picture.width, picture.height)
    return None if size is None else (size, picture.width - COLUMNS * size[0])


def no_window(picture):
    return f"{picture.width}x{picture.height} is no window of 80 by 25 cells with two scroll bars"


def cell_images(picture, size, rows, columns):
    """The pixels of each whole cell of the client area, row by row."""
    cw, ch = size
    width, raw = picture.width, picture.raw

    def cell(r, c):
        return b"".join(raw[((r * ch + y) * width + c * cw) * 3:((r * ch + y) * width + (c + 1) * cw) * 3]
                        for y in range(ch))

    return [[cell(r, c) for c in range(columns)] for r in range(rows)]


def view_disagreements(images, blank, rows, origin=(0, 0), skip=None, enough=None):
    """Where the cells shown from `origin` disagree with the screen's rows (each padded to 80
    columns), the cell `skip` (row, column) aside; at most `enough` of the cells' faults."""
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


def disagreements(picture, rows, skip):
    """Where a picture of the window showing the whole screen disagrees with the rows (each
    padded to 80 columns), the cell `skip` (row, column) aside; empty when it agrees."""
    if (full := geometry(picture)) is None:
        return [no_window(picture)]
    size = full[0]
    images = cell_images(picture, size, ROWS, COLUMNS)
    blank = picture.raw[0:3] * (size[0] * size[1])
    faults = view_disagreements(images, blank, rows, skip=skip)
    if faults:
        faults.insert(0, f"cells of {size[0]}x{size[1]} px disagree with the rows:")
    return faults


def view_size(picture, full):
    """The whole cells (columns, rows) that a picture of the smaller window shows; `full` is the
    geometry of the window showing the whole screen. Raises ValueError when it shows none."""
    size, bar = full
    columns = min(COLUMNS, (picture.width - bar) // size[0])
    rows = min(ROWS, (picture.height - bar) // size[1])
    if columns < 1 or rows < 1:
        raise ValueError(f"{picture.width}x{picture.height} shows no whole cell")
    return columns, rows


def views(picture, rows, skip, full):
    """The origins of the views of the screen's rows that a picture of the smaller window agrees
    with; `full` is the geometry of the window showing the whole screen."""
    size = full[0]
    columns, shown_rows = view_size(picture, full)
    images = cell_images(picture, size, shown_rows, columns)
    # The window's background is what most of its client area shows.
    width, raw = picture.width, picture.raw
    client = Counter(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]
                     for y in range(shown_rows * size[1]) for x in range(columns * size[0]))
    blank = client.most_common(1)[0][0] * (size[0] * size[1])
    return [(r, c) for r in range(ROWS - shown_rows + 1) for c in range(COLUMNS - columns + 1)
            if not view_disagreements(images, blank, rows, (r, c), skip, enough=1)]


def expected_rows(path):
    return parse(open(path, encoding="utf-8").read()).padded_rows()


def main(shot, screens):
    picture = read_picture(shot)
    faults = disagreements(picture, expected_rows(screens[0][0]), screens[0][1])
    if faults:
        print("\n".join(faults[:21]))
        return 1
    if len(screens) > 1 and not disagreements(picture, expected_rows(screens[1][0]),
                                              screens[1][1]):
        print("the window agrees with the screens both before and after the key")
        return 2
    print(f"all 2000 cells of {'x'.join(map(str, cell_size(picture.width, picture.height)))} px "
          "agree with the rows")
    return 0


def print_views(shot, expected, full_shot):
    full_picture = read_picture(full_shot)
    if (full := geometry(full_picture)) is None:
        print(no_window(full_picture))
        return 1
    picture = read_picture(shot)
    try:
        agreeing = views(picture, expected_rows(expected[0]), expected[1], full)
    except ValueError as error:
        print(error)
        return 1
    if not agreeing:
        print("no view of {}x{} cells agrees with the rows".format(*view_size(picture, full)))
        return 1
    for r, c in agreeing:
        print(r, c)
    return 0


def print_geometry(full_shot):
    picture = read_picture(full_shot)
    if (full := geometry(picture)) is None:
        print(no_window(picture))
        return 1
    print(*full[0], full[1])
    return 0


def screen(args):
    return args[0], (int(args[1]), int(args[2])) if len(args) == 3 else None


if __name__ == "__main__":
    if sys.argv[1] == "--geometry":
        sys.exit(print_geometry(sys.argv[2]))
    args = sys.argv[2:]
    if "--part-of" in args:
        at = args.index("--part-of")
        sys.exit(print_views(sys.argv[1], screen(args[:at]), args[at + 1]))
    unlike = []
    if "--unlike" in args:
        at = args.index("--unlike")
        args, unlike = args[:at], [screen(args[at + 1:])]
    sys.exit(main(sys.argv[1], [screen(args)] + unlike))
