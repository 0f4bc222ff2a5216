#!/usr/bin/env python3
"""What only the Windows window does, under Wine on a virtual X display, started and typed to as
the contract's Win32 driver does (tests/contract/win32_driver.py); the rounds and stops that every
display passes are the contract's.

window_e2e.py SCENARIO EXE LINUX_TRILIZA BUILD_DIR
  quit         a WM_QUIT that another program posts to the window's thread stops the program:
               the caption turns inactive, the program waits, and closing the window ends it
               with 255
  live_scroll  a window of 300x200 pixels shows part of a full screen; the view follows the
               vertical scroll bar while its mouse button is still down, for a held arrow and
               for the dragged thumb, and stays where it is when the button is let go
  accessible   the window read as a screen reader reads it (TRILIZA_READ_ACCESSIBLE, the MSAA
               reader built for the exe's architecture): after every typed line, the client
               area's role, name and value against the headless screen; the inactive caption as
               its name after Ctrl-C; and every echo and the caption's change announced

Nothing sleeps for a fixed time: each step waits for what it needs, with a timeout."""

import os
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "support"))
sys.path.insert(0, str(HERE.parent / "contract"))
from headless_screen import INACTIVE, ROWS  # noqa: E402
from polling import Failure, wait_for_no_faults, wait_until  # noqa: E402
import screen_cells  # noqa: E402
from scenarios import KEY_BYTES  # noqa: E402
from win32_driver import STEP_SECONDS, WINE_WINDOW, Win32Driver  # noqa: E402

NAMES = ["Νικος", "Μαρια"]


class Session:
    """A run of the window; `typed` is what the program has read."""

    def __init__(self, driver, run):
        self.driver, self.run, self.typed = driver, run, ""
        self.work = pathlib.Path(driver.work.name)

    def type(self, text):
        self.run.type(text, False, self.typed)
        self.typed += text

    def type_names(self):
        for name in NAMES:
            self.type(name + "\n")

    def press(self, key):
        self.run.press(key, self.typed)
        self.typed += KEY_BYTES[key]

    def wine(self, *command, **options):
        """Runs a program of the test's own under Wine, on the window's display."""
        return subprocess.Popen(["bash", str(WINE_WINDOW), "run", str(self.driver.build),
                                 *map(str, command)], env=self.run.env,
                                stdin=subprocess.DEVNULL, **options)

    def screen(self):
        return self.driver.reference(self.typed)

    def xdo(self, *arguments):
        self.run.xdo(*arguments)

    def wait_caption(self, caption):
        wait_until(f"the caption {caption!r}",
                   lambda: self.run.caption_bytes() == caption.encode(), STEP_SECONDS)

    def end(self, code):
        self.run.close()
        self.run.wait_end(code)
        print(f"exit code {code}")


def quit_request(session):
    session.type_names()
    # A program of our own, compiled here, posts the request as another program would.
    poster = session.work / "post_quit.exe"
    compiled = subprocess.run(["x86_64-w64-mingw32-g++-posix", "-Wall", "-Wextra", "-Werror",
                               "-O1", "-static", "-s", "-o", str(poster),
                               str(HERE / "post_quit.cpp")], capture_output=True, text=True)
    if compiled.returncode != 0:
        raise Failure(f"could not compile post_quit.cpp: {compiled.stderr}")
    posted = session.wine(poster, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if posted.wait() != 0:
        raise Failure(f"post_quit.exe: {posted.stdout.read()}")
    session.wait_caption(INACTIVE)
    if session.run.process.poll() is not None:
        raise Failure("the program ended at the quit request")
    session.end(255)


class SmallWindow:
    """The views that a window made smaller than the screen shows, read from its pictures with the
    cell size and the scroll bars of `full`, a picture of it showing the whole screen."""

    def __init__(self, session, full):
        self.session, self.run = session, session.run
        self.full = screen_cells.geometry(full)
        if self.full is None:
            raise Failure(screen_cells.no_window(full))

    def views(self):
        screen = self.session.screen()
        try:
            self.last = screen_cells.views(self.run.picture(), screen.padded_rows(),
                                           screen.cursor, self.full)
        except ValueError as error:  # a picture taken while the window changes size
            raise Failure(error) from None
        return self.last

    def wait_view(self, what, test):
        """Waits until the window shows one view, its origin (row, column) passing `test`, and
        returns that origin; lets the mouse button go when it does not."""
        def one_passing():
            shown = self.views()
            return len(shown) == 1 and test(*shown[0]) and shown[0]
        self.last = None
        try:
            return wait_until(what, one_passing, STEP_SECONDS)
        except Failure:
            self.session.xdo("mouseup", "1")
            raise Failure(f"{what}: the views shown are {self.last}") from None

    def wait_row(self, what, row):
        self.wait_view(what, lambda r, c: (r, c) == (row, 0))

    def wait_between(self, what, first, last):
        return self.wait_view(what, lambda r, c: c == 0 and first <= r <= last)[0]


def live_scroll(session):
    run = session.run
    session.type_names()
    # Taken cells, asked again: each answer is echoed on a row of its own, so that the rows down
    # to the last but two differ, and each view of them shows rows no other view shows.
    session.type("1 1\n")
    for third in range(2, 7):
        session.type(f"1 1 {third}\n")
    screen = session.screen()
    wait_for_no_faults("the full screen", lambda: run.cell_faults(screen.rows, screen.cursor),
                       STEP_SECONDS)
    window = SmallWindow(session, run.picture())
    (_, cell_height), bar = window.full
    session.xdo("windowsize", run.id, "300", "200")
    # The view follows the cursor into the smaller window; Ctrl+Home takes it to the first row.
    window.wait_between("the smaller window", 1, ROWS - 1)
    picture = run.picture()
    width, height = picture.width, picture.height
    rows = (height - bar) // cell_height
    last = ROWS - rows
    session.xdo("key", "ctrl+Home")
    window.wait_row("the view after Ctrl+Home", 0)
    print(f"a view of {rows} rows in {width} x {height} px, from row 0")

    # The down arrow, held: the view goes down a row at a time to the last, the button still down.
    x = width - bar // 2
    session.xdo("mousemove", "--window", run.id, str(x), str(height - bar - bar // 2))
    session.xdo("mousedown", "1")
    window.wait_row("the view with the down arrow held", last)
    session.xdo("mouseup", "1")
    print(f"with the down arrow held, the view went to row {last}")
    # The terminal's view is the one shown: the next line up is the last row but one.
    session.xdo("key", "Up")
    window.wait_row("the view after the arrow's release and Up", last - 1)

    # The thumb, dragged up: the view follows it, the button still down, to the first row.
    track = height - bar - 2 * bar
    thumb = track * rows // ROWS
    room = track - thumb
    y = bar + room * (last - 1) // last + thumb // 2
    session.xdo("mousemove", "--window", run.id, str(x), str(y))
    session.xdo("mousedown", "1")
    session.xdo("mousemove", "--window", run.id, str(x), str(y - room // 2))
    row = window.wait_between("the view with the thumb dragged half way", 1, last - 2)
    print(f"with the thumb dragged half way, the view is at row {row}")
    session.xdo("mousemove", "--window", run.id, str(x), str(y - room - thumb))
    window.wait_row("the view with the thumb dragged to the top", 0)
    session.xdo("mouseup", "1")
    print("with the thumb dragged to the top, the view is at row 0")
    session.xdo("key", "Down")
    window.wait_row("the view after the thumb's release and Down", 1)
    session.end(255)


class AccessibleReader:
    """The MSAA reader of the exe's architecture, reading the window out of its process."""

    def __init__(self, session):
        self.session, self.work = session, session.work
        self.exe = os.environ.get("TRILIZA_READ_ACCESSIBLE", "")
        if not os.path.isfile(self.exe):
            raise Failure(f"the MSAA reader {self.exe or '(TRILIZA_READ_ACCESSIBLE)'} is missing")
        self.matches = ""

    def reads_as(self, keys):
        """The window's accessible object reads as the headless screen after `keys`."""
        expected = self.work / "expected"
        expected.write_bytes(subprocess.run([self.session.driver.triliza, "--display=headless"],
                                            input=keys.encode(), capture_output=True).stdout)
        with open(self.work / "read", "wb") as read:
            reader = self.session.wine(self.exe, stdout=read, stderr=subprocess.PIPE, text=True)
            errors = reader.stderr.read()
            if reader.wait() != 0:
                self.matches = f"the reader failed: {errors}"
                return False
        matched = subprocess.run(["python3", str(HERE / "accessible_matches.py"),
                                  str(self.work / "read"), str(expected)],
                                 capture_output=True, text=True)
        self.matches = matched.stdout + matched.stderr
        return matched.returncode == 0

    def wait_reads_as(self, what):
        try:
            wait_until(what, lambda: self.reads_as(self.session.typed), STEP_SECONDS)
        except Failure:
            raise Failure(f"{what}: {self.matches}") from None


def announcements(events):
    """How many value changes the watching reader was told of, and whether a name change."""
    lines = events.read_text(encoding="utf-8", errors="replace").splitlines()
    return lines.count("value changed"), "name changed" in lines


def accessible(session):
    reader = AccessibleReader(session)
    reader.wait_reads_as("the first prompt")
    # From now on, once the object has been read, every change is announced.
    events = session.work / "events"
    with open(events, "wb") as output:
        watcher = session.wine(reader.exe, "watch", stdout=output, stderr=subprocess.STDOUT)
    try:
        wait_until("the watching reader", lambda: "value" in events.read_text(
            encoding="utf-8", errors="replace").splitlines(), STEP_SECONDS)
        for line in [*NAMES, "1 1", "2 1"]:
            session.type(line + "\n")
            reader.wait_reads_as(f"after {line!r}")
            print(f"after {line!r}: {reader.matches.strip()}")
        session.press("ctrl_c")
        reader.wait_reads_as("after Ctrl-C")
        # An echo a key at least, and the inactive caption.
        def announced():
            values, name = announcements(events)
            return values >= 10 and name
        try:
            wait_until("the changes announced", announced, STEP_SECONDS)
        except Failure:
            raise Failure(f"changes announced (values, name): {announcements(events)}") from None
        print(f"changes announced (values, name): {announcements(events)}")
        session.end(255)
    finally:
        watcher.kill()
        watcher.wait()


SCENARIOS = {"quit": quit_request, "live_scroll": live_scroll, "accessible": accessible}


def main(scenario, exe, triliza, build):
    if scenario not in SCENARIOS:
        raise SystemExit(f"FAIL: no such scenario: {scenario}")
    with Win32Driver(exe, triliza, build) as driver:
        run = None
        try:
            run = driver.start(scenario, None)
            SCENARIOS[scenario](Session(driver, run))
        except Failure as failure:
            print(f"FAIL: {scenario}: {failure}")
            return 1
        finally:
            if run is not None:
                run.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
