"""The text terminal under the contract: each run in a detached session of a private tmux server,
started and ended by the same session functions as the tty's own end-to-end test
(tests/tty/tmux_session.sh), keys typed with send-keys, the screen read with capture-pane. Each
scenario is played on a terminal of 80 columns by 26 rows (the title bar and the whole screen),
and on one of 40 by 12, where the window shows a view of 40 columns by 11 rows: the title bar
says which, and the view must lie on the screen, hold the cursor, and show those cells.

Besides the cells: the title bar carries the caption and the close box (and, with room for it,
how to close an inactive window), the terminal's title is the caption, the caret is the
terminal's cursor, the report's box is drawn over the rows with the report's lines in it, and the
rows around it stay. While the program runs the terminal is on its alternate screen with every
key reaching the program as typed; the program switches to it once, and at the end the terminal
is as before the run."""

import os
import pathlib
import re
import subprocess
import tempfile

from headless_screen import COLUMNS, INACTIVE_PREFIX, ROWS, headless
from polling import Failure

SESSION = pathlib.Path(__file__).resolve().parent.parent / "tty" / "tmux_session.sh"
TIMEOUT = 10
ROOT = SESSION.parent.parent.parent
# Each run's terminal: the won round in the C locale, which shows Greek through UTF-8, the drawn
# one as xterm.
TERMINALS = {"win": ["TERM=tmux-256color", "LANG=", "LC_ALL=C"], "draw": ["TERM=xterm-256color"]}
KEYS = {"space": "Space", "escape": "Escape", "ctrl_c": "C-c"}
ALTERNATE_SCREEN = b"\x1b[?1049h"
CAPTION_KEPT = 10  # the title bar cuts the caption no shorter, while it has room for more
ROW_RANGE, COLUMN_RANGE = re.compile(r" r(\d+)-\d+ "), re.compile(r" c(\d+)-\d+ ")


class TtyDriver:
    keys = set(KEYS)
    views = [(COLUMNS, ROWS + 1), (40, 12)]  # the terminal's columns and lines
    timeout = TIMEOUT

    def __init__(self, triliza):
        self.triliza = os.path.realpath(triliza)

    def __enter__(self):
        ensure = subprocess.run(["bash", "-c", f'source "{ROOT}/tools/lib.sh" && '
                                 "ensure_packages tmux locales"])
        if ensure.returncode != 0:
            raise SystemExit("FAIL: the packages the tty's runs need are missing")
        self.work = tempfile.TemporaryDirectory()
        self.env = dict(os.environ, socket=f"triliza-contract-{os.getpid()}",
                        work=self.work.name, binary=self.triliza)
        self.session(None, "tm", "start-server", ";", "set", "-g", "exit-empty", "off")
        return self

    def __exit__(self, *_):
        self.session(None, "tm", "kill-server")
        self.work.cleanup()
        return False

    def session(self, name, *command):
        """Runs one of the session functions for the run `name`; returns its standard output and
        whatever its checks found wrong."""
        result = subprocess.run(
            ["bash", "-c", 'source "$0"; name=$1; dir=$work/$1; shift; "$@"; exit $case_failed',
             str(SESSION), name or "", *command], env=self.env, capture_output=True, text=True)
        faults = [line for line in result.stderr.splitlines() if line.strip()]
        if result.returncode != 0 and not faults:
            faults.append(f"{' '.join(command)} ended with {result.returncode}")
        return result.stdout, faults

    def reference(self, keys):
        return headless(self.triliza, keys)

    def start(self, name, view):
        return TtyRun(self, name, view)


def bar_faults(bar, caption, width, view):
    """How the title bar `bar` fails to show `caption` and the view: its origin (row, column) and
    size (columns, rows) when it is smaller than the screen, else None."""
    right = "F10 closes [X]" if caption.startswith(INACTIVE_PREFIX) else "[X]"
    if view is None:
        expected = f" {caption}".ljust(width - len(right)) + right
        return [] if bar == expected else [f"title bar {bar!r}, expected {expected!r}"]
    (top, left), (columns, rows) = view
    position = " ".join(([f"r{top + 1}-{top + rows}"] if rows < ROWS else []) +
                        ([f"c{left + 1}-{left + columns}"] if columns < COLUMNS else []))
    shown = bar[1:bar.find(f" {position} ")].rstrip()
    if not (bar.endswith("[X]") and caption.startswith(shown) and
            len(shown) >= min(CAPTION_KEPT, len(caption))):
        return [f"title bar {bar!r} for the caption {caption!r} and the view {position}"]
    return []


def box_around(lines, title):
    """Where the report's box is drawn: its first and last line and its left and right column."""
    top = next((i for i, line in enumerate(lines) if "+-" + title in line), None)
    if top is None:
        return None
    left, right = lines[top].index("+"), lines[top].rindex("+")
    edge = "+" + "-" * (right - left - 1) + "+"
    bottom = next((i for i in range(top + 1, len(lines))
                   if lines[i][left:right + 1] == edge), None)
    return None if bottom is None else (top, bottom, left, right)


class TtyRun:
    def __init__(self, driver, scenario, view):
        self.driver = driver
        self.columns, self.lines = view
        self.name = f"{scenario}-{self.columns}x{self.lines}"
        self.dir = pathlib.Path(driver.work.name, self.name)
        self.fail_on(*driver.session(self.name, "start_recorded", self.name, str(self.columns),
                                     str(self.lines),
                                     *TERMINALS.get(scenario, ["TERM=tmux-256color"])))

    def fail_on(self, _output, faults):
        if faults:
            raise Failure("; ".join(faults))

    def tmux(self, *arguments):
        return self.driver.session(self.name, "tm", *arguments)[0]

    def type(self, text, _ahead, _typed_before):
        for part in re.split("(\n)", text):
            if part == "\n":
                self.tmux("send-keys", "-t", self.name, "Enter")
            elif part:
                self.tmux("send-keys", "-t", self.name, "-l", part)

    def press(self, key, _typed_before):
        self.tmux("send-keys", "-t", self.name, KEYS[key])

    def close(self):
        self.tmux("send-keys", "-t", self.name, "F10")

    def dismiss(self):
        self.tmux("send-keys", "-t", self.name, "Enter")

    def view(self, bar):
        """The view's origin and size as the title bar names them (-1 for an axis it leaves
        out), or None for the whole screen."""
        size = (min(self.columns, COLUMNS), min(self.lines - 1, ROWS))
        if size == (COLUMNS, ROWS):
            return None

        def first(pattern, cut):
            found = pattern.search(bar + " ")
            return int(found.group(1)) - 1 if found else -1 if cut else 0
        return (first(ROW_RANGE, size[1] < ROWS), first(COLUMN_RANGE, size[0] < COLUMNS)), size

    def faults(self, expected):
        shown = self.tmux("capture-pane", "-p", "-t", self.name).split("\n")[:self.lines]
        shown += [""] * (self.lines - len(shown))
        flags = self.tmux("display-message", "-p", "-t", self.name,
                          "#{cursor_flag} #{cursor_x} #{cursor_y}|#{pane_title}").rstrip("\n")
        caret, title = flags.split("|", 1)
        view = self.view(shown[0])
        (top, left), (columns, rows) = view or ((0, 0), (COLUMNS, ROWS))
        faults = bar_faults(shown[0], expected.caption, self.columns, view)
        cursor_row, cursor_column = expected.cursor
        if not (0 <= top <= ROWS - rows and 0 <= left <= COLUMNS - columns):
            faults.append(f"the view from {(top, left)} of {columns}x{rows} is off the screen")
        elif not (top <= cursor_row < top + rows and left <= cursor_column < left + columns):
            faults.append(f"the view from {(top, left)} does not show the cursor {expected.cursor}")
        if title != expected.caption:
            faults.append(f"terminal title {title!r}, expected {expected.caption!r}")
        shown_flag, column, line = caret.split()
        shown_caret = (int(line) - 1 + top, int(column) + left) if shown_flag == "1" else None
        if shown_caret != expected.caret:
            faults.append(f"the caret is at {shown_caret}, expected at {expected.caret}")
        cells = [row.ljust(columns)[:columns] for row in shown[1:1 + rows]]
        wanted = [expected.rows[top + i].ljust(COLUMNS)[left:left + columns] for i in range(rows)]
        faults += self.box_faults(expected.message_box, cells, wanted)
        if not faults:
            faults += self.driver.session(self.name, "expect_running_modes")[1]
        return faults

    def box_faults(self, box, cells, wanted):
        """How the view's cells differ from the wanted ones, where a box, if one is up, leaves
        them uncovered, and how the box differs from `box` (the report's title and lines, which
        the box wraps to its width)."""
        faults = []
        covered = None
        if box is not None:
            covered = box_around(cells, box.title)
            if covered is None:
                faults.append(f"no box titled {box.title!r}")
            else:
                top, bottom, left, right = covered
                inside = [cells[i][left + 1:right].strip() for i in range(top + 1, bottom)]
                text = " ".join(line for line in inside if line and line != "[ OK ]")
                if text != " ".join(box.lines) or "[ OK ]" not in inside:
                    faults.append(f"the box shows {inside}, expected {list(box.lines)} and OK")
        for number, (row, want) in enumerate(zip(cells, wanted)):
            if covered and covered[0] <= number <= covered[1]:
                left, right = covered[2], covered[3]
                row, want = row[:left] + row[right + 1:], want[:left] + want[right + 1:]
            if row != want:
                faults.append(f"row {number}: shown {row.rstrip()!r} expected {want.rstrip()!r}")
        return faults

    def keep_picture(self):
        pass  # the screen is its text, checked cell by cell

    def wait_end(self, code):
        self.fail_on(*self.driver.session(self.name, "expect_end", str(code)))
        switches = (self.dir / "out").read_bytes().count(ALTERNATE_SCREEN)
        if switches != 1:
            raise Failure(f"the program switched to the alternate screen {switches} times")

    def stop(self):
        self.tmux("kill-session", "-t", self.name)
