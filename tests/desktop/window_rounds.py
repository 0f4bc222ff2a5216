"""What the desktop window's end-to-end tests share, on X and on Wayland: the rounds they type,
what the headless display shows for the same keys, waiting on a condition, and the packages they
install first."""

import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tests" / "support"))
from headless_screen import CAPTION, INACTIVE  # noqa: E402,F401
from headless_screen import headless as headless_reference  # noqa: E402
from polling import Failure, wait_until  # noqa: E402,F401

TIMEOUT = 15

NAMES = ["Ann", "Bob"]
WIN_MOVES = ["1 1", "2 1", "1 2", "2 2", "1 3"]          # the first player takes the top row


# Under the sanitizers, leaks inside the desktop's own libraries are not ours to report.
LEAK_OPTIONS = (f"suppressions={pathlib.Path(__file__).parent / 'lsan.supp'}:"
                "print_suppressions=0")


def run(*command, check=True, env=None):
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {result.stderr.strip()}")
    return result


class Screen:
    """The end of a headless run: its 25 rows, the cursor (row, column), the caption, and the
    title and lines of the message box if one was shown."""

    def __init__(self, output):
        lines = output.split("\n")
        at = next(i for i, line in enumerate(lines) if line.startswith("cursor: "))
        self.cursor = tuple(int(n) for n in lines[at].split()[1:])
        self.rows = lines[at + 1:at + 26]
        self.caption = lines[at - 1][len("caption: "):]
        box = next((i for i, line in enumerate(lines[:at]) if line.startswith("message box: ")),
                   None)
        self.box_title = None if box is None else lines[box][len("message box: "):]
        self.box_lines = [] if box is None else lines[box + 1:at - 1]

    def accessible_text(self):
        """The text that a window's accessible object holds for this screen: the rows without
        their trailing blanks, joined by "\n", the cursor's row kept up to the cursor; and the
        caret's offset, the cursor cell's."""
        rows = [row.rstrip(" ") for row in self.rows]
        row, column = self.cursor
        rows[row] = rows[row].ljust(column)
        return "\n".join(rows), sum(len(r) + 1 for r in rows[:row]) + column


def headless_screen(triliza, keys):
    """What the headless display shows for the same keys."""
    result = subprocess.run([triliza, "--display=headless"], input=keys.encode(),
                            capture_output=True)
    return Screen(result.stdout.decode())


def headless(triliza, keys):
    """The rows and the cursor that the headless display shows for the same keys."""
    screen = headless_reference(triliza, keys)
    return list(screen.rows), screen.cursor


def round_keys(names, moves):
    return "".join(name + "\n" for name in names) + "".join(move + "\n" for move in moves)


def ensure_window_test_packages(packages="TRILIZA_WINDOW_TEST_PACKAGES"):
    """Installs what the window tests need (`packages`, a list of tools/lib.sh), or ends the
    test as failed: it never skips."""
    ensure = subprocess.run(["bash", "-c", f'source "{ROOT}/tools/lib.sh" && '
                             f'ensure_packages "${{{packages}[@]}}"'])
    if ensure.returncode != 0:
        sys.exit("FAIL: the packages the window tests need are missing")
