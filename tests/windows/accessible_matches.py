#!/usr/bin/env python3
"""Whether what read_accessible.exe read from the Windows window is what the headless display
shows for the same keys: role text (ROLE_SYSTEM_TEXT), the caption as the name, and the screen's
text as the value, as both windows' accessible objects give it. Says what differs and exits with
1 when anything does.

Usage: accessible_matches.py READ_OUTPUT HEADLESS_OUTPUT
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "desktop"))
from window_rounds import Screen  # noqa: E402

ROLE_SYSTEM_TEXT = 42


def main():
    read = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8").split("\n")
    screen = Screen(pathlib.Path(sys.argv[2]).read_text(encoding="utf-8"))
    fields = dict(line.split(" ", 1) for line in read[:3])
    value = "\n".join(read[4:])[:-1]  # the probe ends the value with a line end of its own
    text, _ = screen.accessible_text()
    wrong = []
    if int(fields["role"]) != ROLE_SYSTEM_TEXT:
        wrong.append(f"role {fields['role']}, not {ROLE_SYSTEM_TEXT}")
    if fields["name"] != screen.caption:
        wrong.append(f"name {fields['name']!r}, not {screen.caption!r}")
    if value != text:
        rows = zip(value.split("\n"), text.split("\n"))
        wrong += [f"row {i}: {got!r}, not {want!r}" for i, (got, want) in enumerate(rows)
                  if got != want]
        if value.count("\n") != text.count("\n"):
            wrong.append(f"{value.count(chr(10)) + 1} rows, not {text.count(chr(10)) + 1}")
    print("; ".join(wrong) or "the accessible object reads as the headless screen")
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
