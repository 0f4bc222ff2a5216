#!/usr/bin/env python3
"""The promises that every display keeps, checked on each the same way: the same rounds and stops
are played on it, and after every step what it shows is compared with what the headless display
shows for the same keys, cell by cell as far as the display can be read, with the caption, the
caret, the failure report's box and the exit code.

What the headless display shows must itself keep the seam's promises: 25 rows of cells of 32 to
255 in Windows-1253, the cursor on the screen. A display under test must show its one window
(created once) from the first prompt on, its view in range and showing the cursor after output,
and nothing of it once the run has ended. A display whose window can be smaller than the screen
plays each scenario in such views too (its `views`).

Usage: contract.py DISPLAY ARGUMENTS... [--scenario NAME]...
  headless TRILIZA
  tty TRILIZA
  desktop TRILIZA READ_CELLS ARTIFACTS_DIR
  win32 EXE LINUX_TRILIZA BUILD_DIR
"""

import argparse
import dataclasses
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "support"))
from headless_screen import COLUMNS, ROWS  # noqa: E402
from polling import Failure, wait_for_no_faults  # noqa: E402
import scenarios  # noqa: E402


@dataclasses.dataclass(frozen=True)
class Expected:
    """What a display must show after a step: the screen's `rows` and `cursor`, of which a view
    smaller than the screen shows the part around the cursor; `caret` is the cell that the caret
    marks, or None where no caret may show; `message_box` the failure report's box while it is
    up."""
    caption: str
    rows: tuple
    cursor: tuple
    caret: tuple
    message_box: object


def seam_faults(screen):
    """How the headless display's screen breaks what the terminal promises every display."""
    faults = []
    if len(screen.rows) != ROWS:
        faults.append(f"{len(screen.rows)} rows, not {ROWS}")
    for number, row in enumerate(screen.rows):
        try:
            cells = row.encode("cp1253")
        except UnicodeEncodeError as error:
            faults.append(f"row {number}: {error}")
            continue
        if len(cells) > COLUMNS:
            faults.append(f"row {number} is {len(cells)} cells long")
        if any(cell < 32 for cell in cells):
            faults.append(f"row {number} has a cell below 32: {row!r}")
    row, column = screen.cursor
    if not (0 <= row < ROWS and 0 <= column < COLUMNS):
        faults.append(f"the cursor {screen.cursor} is off the screen")
    try:
        if any(byte < 32 for byte in screen.caption.encode("cp1253")):
            faults.append(f"the caption has a control character: {screen.caption!r}")
    except UnicodeEncodeError as error:
        faults.append(f"the caption: {error}")
    return faults


def expected_of(screen, box_over=None):
    """What a display shows where the headless display shows `screen`; with `box_over`, the
    screen before the step that brought the report up, while its box is up over the window, which
    is still active behind it. The caret shows only in an active window waiting for a key with no
    box over it."""
    if box_over is not None:
        return Expected(box_over.caption, screen.rows, screen.cursor, None, screen.message_box)
    return Expected(screen.caption, screen.rows, screen.cursor,
                    screen.cursor if screen.active else None, None)


def act(run, step, typed_before):
    """Does `step` on the display; `typed_before` is what the headless display read before it."""
    if step.kind == "type":
        run.type(step.text, step.ahead, typed_before)
    elif step.kind == "key":
        run.press(step.text, typed_before)
    elif step.kind == "close":
        run.close()
    else:
        run.dismiss()


def play(driver, scenario, view):
    """Plays `scenario` on the driver's display in a window of `view` (one of the driver's
    views); raises Failure at the first broken promise."""
    run = driver.start(scenario.name, view)
    try:
        keys = ""
        before = driver.reference(keys)
        seam = seam_faults(before)
        if seam:
            raise Failure("the first prompt: " + "; ".join(seam))
        wait_for_no_faults("the first prompt", lambda: run.faults(expected_of(before)),
                           driver.timeout)
        for number, step in enumerate(scenario.steps, 1):
            typed_before, keys = keys, keys + step.keys
            screen = driver.reference(keys)
            broken = seam_faults(screen) + step.promise_faults(screen)
            if step.ends and screen.exit_code != scenario.exit_code:
                broken.append(f"the run ends with {screen.exit_code}, not {scenario.exit_code}")
            if broken:
                raise Failure(f"step {number} ({step}) on the headless display: " +
                              "; ".join(broken))
            if step.ends:
                run.keep_picture()
            act(run, step, typed_before)
            if step.ends:
                run.wait_end(scenario.exit_code)
                return
            shown = expected_of(screen, before if step.opens_box else None)
            wait_for_no_faults(f"step {number} ({step})", lambda: run.faults(shown),
                               driver.timeout)
            before = screen
        raise Failure("the scenario does not end the run")
    finally:
        run.stop()


def driver_for(arguments):
    display = arguments.display
    if display == "headless":
        from headless_driver import HeadlessDriver
        return HeadlessDriver(*arguments.arguments)
    if display == "tty":
        from tty_driver import TtyDriver
        return TtyDriver(*arguments.arguments)
    if display == "desktop":
        from desktop_driver import DesktopDriver
        return DesktopDriver(*arguments.arguments)
    if display == "win32":
        from win32_driver import Win32Driver
        return Win32Driver(*arguments.arguments)
    raise SystemExit(f"no display {display!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("display", choices=["headless", "tty", "desktop", "win32"])
    parser.add_argument("arguments", nargs="+")
    parser.add_argument("--scenario", action="append", default=[])
    arguments = parser.parse_args()
    chosen = [s for s in scenarios.ALL if not arguments.scenario or s.name in arguments.scenario]
    played, failed = 0, []
    with driver_for(arguments) as driver:
        for scenario in chosen:
            missing = scenario.keys_needed() - driver.keys
            if missing:
                print(f"--   {scenario.name}: the {arguments.display} display has no "
                      f"{', '.join(sorted(missing))} key")
                continue
            for view in driver.views:
                played += 1
                name = scenario.name + (f" in {'x'.join(map(str, view))}" if view else "")
                started = time.monotonic()
                try:
                    play(driver, scenario, view)
                    print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
                except Failure as failure:
                    failed.append(name)
                    print(f"FAIL {name}: {failure}", flush=True)
    print(f"{arguments.display}: {played - len(failed)} of {played} scenarios kept the contract")
    sys.exit(1 if failed or not played else 0)


if __name__ == "__main__":
    main()
