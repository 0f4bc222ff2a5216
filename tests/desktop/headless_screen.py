"""What the headless display shows for the same keys: the account of a run that the window tests
compare a window with."""

import subprocess


class Screen:
    """The end of a headless run: its 25 rows (without trailing blanks), the cursor (row, column),
    the caption, and the title and lines of the message box if one was shown."""

    def __init__(self, output):
        lines = output.split("\n")
        at = next(i for i, line in enumerate(lines) if line.startswith("cursor: "))
        self.cursor = tuple(int(n) for n in lines[at].split()[1:])
        self.rows = [row.rstrip(" ") for row in lines[at + 1:at + 26]]
        self.caption = lines[at - 1][len("caption: "):]
        box = next((i for i, line in enumerate(lines[:at]) if line.startswith("message box: ")),
                   None)
        self.box_title = None if box is None else lines[box][len("message box: "):]
        self.box_lines = [] if box is None else lines[box + 1:at - 1]

    def accessible_text(self):
        """The text that a window's accessible object holds for this screen: the rows without
        their trailing blanks, joined by "\n", the cursor's row kept up to the cursor; and the
        caret's offset, the cursor cell's."""
        rows = list(self.rows)
        row, column = self.cursor
        rows[row] = rows[row].ljust(column)
        return "\n".join(rows), sum(len(r) + 1 for r in rows[:row]) + column


def headless_screen(triliza, keys):
    result = subprocess.run([triliza, "--display=headless"], input=keys.encode(),
                            capture_output=True)
    return Screen(result.stdout.decode())
