"""What the headless display shows for a key script: the reference that the windows' tests compare
their screens with. Parsing is kept apart from running, so that a saved output reads the same."""

import dataclasses
import functools
import subprocess

COLUMNS, ROWS = 80, 25
CAPTION = "ΚυματοΠλόκια - Eκτέλεση"  # the window's caption while the program runs
INACTIVE_PREFIX = "(Inactive "
INACTIVE = f"{INACTIVE_PREFIX}{CAPTION})"  # once it has stopped
REPORT_TITLE = "Application Error"  # the failure report's box


@dataclasses.dataclass(frozen=True)
class MessageBox:
    title: str
    lines: tuple


@dataclasses.dataclass(frozen=True)
class Screen:
    """The window as the headless display last showed it: rows without their trailing blanks."""
    caption: str
    cursor: tuple  # (row, column)
    rows: tuple
    message_box: MessageBox = None
    exit_code: int = None

    @property
    def active(self):
        return not self.caption.startswith(INACTIVE_PREFIX)

    def padded_rows(self):
        return [row.ljust(COLUMNS) for row in self.rows]


def parse(output, exit_code=None):
    """The Screen of a headless run's output (UTF-8 text); ValueError when it shows no window."""
    lines = output.split("\n")
    box = None
    if lines and lines[0].startswith("message box: "):
        at = next(i for i, line in enumerate(lines) if line.startswith("caption: "))
        box = MessageBox(lines[0][len("message box: "):], tuple(lines[1:at]))
        lines = lines[at:]
    if not lines or not lines[0].startswith("caption: "):
        raise ValueError(f"no window in the output: {output[:200]!r}")
    cursor = tuple(int(n) for n in lines[1][len("cursor: "):].split())
    return Screen(lines[0][len("caption: "):], cursor, tuple(lines[2:2 + ROWS]), box, exit_code)


@functools.lru_cache(maxsize=None)
def headless(triliza, keys):
    """The Screen and exit code of a run on the headless display with `keys` (text, typed as
    UTF-8); the end of the keys closes the window."""
    result = subprocess.run([triliza, "--display=headless"], input=keys.encode(),
                            capture_output=True, check=False)
    return parse(result.stdout.decode(), result.returncode)
