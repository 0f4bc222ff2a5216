#!/usr/bin/env python3
"""The desktop window as a screen reader reads it: a private X server (Xvfb) with openbox, a
session bus and an accessibility bus of their own (at-spi2-core), the window's accessible objects
read over AT-SPI with pyatspi, as Orca reads them, keys typed with xdotool. What the screen's
object says is compared with what the headless display shows for the same keys; its events are
played onto a copy of its text, which must end up as the text itself.

Usage: accessibility_e2e.py TRILIZA [CASE...]
Run it with the system's Python 3, whose packages pyatspi is one of.
"""

import os
import pathlib
import select
import signal
import subprocess
import sys
import tempfile
import time

import window_rounds
from window_rounds import (CAPTION, INACTIVE, LEAK_OPTIONS, ROOT, TIMEOUT, Failure,
                           ensure_window_test_packages, headless_screen, run)

TRILIZA = sys.argv[1]
sys.path.insert(0, str(ROOT / "tools"))
import x_server  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


# Everything that reads the accessibility bus waits below, so that its events are taken in while
# the test waits: pyatspi hands them over from the GLib main context.
def pump():
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(what, probe, timeout=TIMEOUT):
    """The shared wait, taking in the events that came before each look. Unlike the window tests'
    probes, an error of the bus while an object comes or goes counts as not yet."""
    def pumped():
        pump()
        try:
            return probe()
        except Exception as error:  # an object can go while it is read
            raise Failure(repr(error)) from error
    return window_rounds.wait_until(what, pumped, timeout)


class Events:
    """The events of the screen's object, in the order they came."""

    KINDS = ["object:text-changed:insert", "object:text-changed:delete",
             "object:text-caret-moved", "object:state-changed:focused",
             "object:property-change:accessible-name"]

    def __init__(self):
        import pyatspi
        self.pyatspi = pyatspi
        self.source = None
        self.seen = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.KINDS)

    def on_event(self, event):
        if self.source is not None and event.source == self.source:
            self.seen.append((event.type, event.detail1, event.detail2, event.any_data))

    def take(self):
        pump()
        taken, self.seen = self.seen, []
        return taken


def find(root, predicate):
    """The first object under `root` (itself included) for which `predicate` holds, or None."""
    if predicate(root):
        return root
    for index in range(root.childCount):
        child = root.getChildAtIndex(index)
        found = child is not None and find(child, predicate)
        if found:
            return found
    return None


class Session:
    """The X server, the window manager and the two buses, with everything started on them."""

    def __init__(self):
        self.daemons = []
        try:
            display, server = x_server.start_xvfb("1600x1200x24", TIMEOUT)
        except RuntimeError as error:
            raise Failure(str(error)) from None
        self.daemons.append(server)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.daemons.append(bus)
        if not select.select([bus.stdout], [], [], TIMEOUT)[0]:
            raise Failure("the session bus did not start")
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise Failure("the session bus gave no address")
        # The test reads the buses through these too, as every program started from here does.
        os.environ.update(DISPLAY=display, GDK_BACKEND="x11", DBUS_SESSION_BUS_ADDRESS=address)
        for name in ("NO_AT_BRIDGE", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS"):
            os.environ.pop(name, None)
        self.start_daemon(["openbox", "--sm-disable"])
        wait_until("the window manager", lambda: run("wmctrl", "-m", check=False).returncode == 0)
        if not os.access(BUS_LAUNCHER, os.X_OK):
            raise Failure(f"{BUS_LAUNCHER} is missing: at-spi2-core is not installed")
        launcher = self.start_daemon([BUS_LAUNCHER, "--launch-immediately", "--a11y=1"])

        def bus_address():
            if launcher.poll() is not None:
                raise Failure(f"the accessibility bus launcher ended with {launcher.returncode}")
            return run("dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                       "/org/a11y/bus", "org.a11y.Bus.GetAddress", check=False).stdout.strip()
        wait_until("the accessibility bus", bus_address)
        import pyatspi
        self.desktop = wait_until("the accessibility registry",
                                  lambda: pyatspi.Registry.getDesktop(0))
        self.events = Events()
        self.programs = []

    def start_daemon(self, command):
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.daemons.append(process)
        return process

    def close(self):
        for process in self.programs:
            if process.poll() is None:
                process.kill()
                process.wait()
        for process in reversed(self.daemons):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Window:
    """One run of the program in its window, with its objects on the accessibility bus."""

    def __init__(self, session, **env):
        import pyatspi
        self.pyatspi = pyatspi
        self.session = session
        self.process = subprocess.Popen([TRILIZA, "--display=window"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=dict(os.environ, LSAN_OPTIONS=LEAK_OPTIONS, **env))
        session.programs.append(self.process)
        self.id = wait_until("the window", self.find_window)
        run("xdotool", "windowactivate", "--sync", self.id)
        self.app = wait_until("the program on the accessibility bus", self.find_app)
        self.terminal = wait_until("the screen's object", lambda: find(
            self.app, lambda a: a.getRole() == pyatspi.ROLE_TERMINAL))
        session.events.source = self.terminal
        session.events.take()

    def find_window(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with {self.process.returncode}: "
                          f"{self.process.stderr.read().decode()}")
        ids = run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                  "--class", "triliza", check=False).stdout.split()
        return ids[0] if ids else None

    def find_app(self):
        desktop = self.session.desktop
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == self.process.pid and app.childCount:
                return app
        return None

    def scroll_bars(self):
        """Each scroll bar's name, and whether it is the vertical one."""
        pyatspi = self.pyatspi
        bars = {}
        find(self.app, lambda a: a.getRole() == pyatspi.ROLE_SCROLL_BAR and
             bars.setdefault(a.name, a.getState().contains(pyatspi.STATE_VERTICAL)) is None)
        return bars

    def text(self):
        text = self.terminal.queryText()
        return text.getText(0, -1), text.caretOffset

    def name(self):
        self.terminal.clearCache()
        return self.terminal.name

    def focused(self):
        self.terminal.clearCache()
        return self.terminal.getState().contains(self.pyatspi.STATE_FOCUSED)

    def wait_text(self, what, screen):
        expected = screen.accessible_text()
        wait_until(what, lambda: self.text() == expected)

    def key(self, *keys):
        run("xdotool", "key", "--delay", "15", *keys)

    def type(self, text):
        run("xdotool", "type", "--delay", "15", text)

    def close_and_wait(self, code):
        run("wmctrl", "-i", "-c", self.id)
        self.wait_exit(code)

    def wait_exit(self, code):
        try:
            self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end (expected exit code {code})")
        errors = self.process.stderr.read().decode()
        if self.process.returncode != code or errors:
            raise Failure(f"exit code {self.process.returncode}, expected {code}; stderr: "
                          f"{errors}")


def mirror(text, events):
    """`text` with the text changes among `events` played onto it in order, as a Braille display
    keeps its copy; each delete must remove what it says it removes."""
    for kind, offset, length, data in events:
        if kind == "object:text-changed:insert":
            if len(data) != length:
                raise Failure(f"insert of {data!r} at {offset} says it is {length} long")
            text = text[:offset] + data + text[offset:]
        elif kind == "object:text-changed:delete":
            if text[offset:offset + length] != data:
                raise Failure(f"delete of {data!r} at {offset}, where the text holds "
                              f"{text[offset:offset + length]!r}")
            text = text[:offset] + text[offset + length:]
    return text


# The cases. Each gets the session and returns normally or raises Failure.

def case_tree_and_names(session):
    """The frame holds the screen's object, named after the caption, and two named scroll bars;
    the object is focused with the window."""
    pyatspi = session.events.pyatspi
    w = Window(session)
    frame = w.app.getChildAtIndex(0)
    if frame.getRole() != pyatspi.ROLE_FRAME or frame.name != CAPTION:
        raise Failure(f"the application's first child is a {frame.getRoleName()} named "
                      f"{frame.name!r}")
    if w.name() != CAPTION:
        raise Failure(f"the screen's object is named {w.name()!r}")
    if w.scroll_bars() != {"rows": True, "columns": False}:
        raise Failure(f"the scroll bars (name: vertical) are {w.scroll_bars()}")
    wait_until("the focused state", w.focused)
    other = subprocess.Popen(["xmessage", "-name", "other", "other window"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.programs.append(other)
    other_id = wait_until("the other window", lambda: run(
        "xdotool", "search", "--onlyvisible", "--name", "^other$", check=False).stdout.split())[0]
    run("xdotool", "windowactivate", "--sync", other_id)
    wait_until("the focus to leave", lambda: not w.focused())
    run("xdotool", "windowactivate", "--sync", w.id)
    wait_until("the focus back", w.focused)
    focus_events = [e[1] for e in session.events.take() if e[0] == "object:state-changed:focused"]
    if focus_events[-2:] != [0, 1]:
        raise Failure(f"focus events (1 gained, 0 lost): {focus_events}")
    w.close_and_wait(255)


def case_greek_scroll_bar_names(session):
    """Under a Greek locale the scroll bars are named in Greek, given in UTF-8 whatever the
    locale's character set; the program's own texts stay as they are."""
    with tempfile.TemporaryDirectory() as locales:
        for charset in ("UTF-8", "ISO-8859-7"):
            locale = f"el_GR.{charset}"
            made = run("localedef", "-i", "el_GR", "-f", charset, f"{locales}/{locale}",
                       check=False)
            if not pathlib.Path(locales, locale).is_dir():
                raise Failure(f"localedef could not make {locale}: {made.stderr.strip()}")
            w = Window(session, LOCPATH=locales, LANG=locale, LC_ALL="", LC_MESSAGES="",
                       LC_CTYPE="", LANGUAGE="")
            if w.scroll_bars() != {"γραμμές": True, "στήλες": False}:
                raise Failure(f"under {locale} the scroll bars are {w.scroll_bars()}")
            w.wait_text(f"the first prompt under {locale}", headless_screen(TRILIZA, ""))
            w.close_and_wait(255)


def case_typed_names(session):
    """The first prompt at start, each typed key announced as it is echoed, the typed name and
    the second prompt after Enter with the caret on the cursor cell, and the text at an offset by
    character, word and line."""
    pyatspi = session.events.pyatspi
    w = Window(session)
    start = headless_screen(TRILIZA, "")
    w.wait_text("the first prompt", start)
    before, _ = w.text()
    w.type("A")
    echoed = headless_screen(TRILIZA, "A")
    w.wait_text("the echo of A", echoed)
    _, caret = echoed.accessible_text()
    wait_until("the echo's events", lambda: any(
        e[0] == "object:text-caret-moved" and e[1] == caret for e in session.events.seen))
    events = session.events.take()
    inserts = [e for e in events if e[0] == "object:text-changed:insert"]
    if [(e[1], e[3]) for e in inserts] != [(caret - 1, "A")]:
        raise Failure(f"the echo of A was announced as {inserts}")
    w.type("nn")
    w.key("Return")
    typed = headless_screen(TRILIZA, "Ann\n")
    w.wait_text("the name and the second prompt", typed)
    text, caret = w.text()
    wait_until("the caret's event", lambda: any(
        e[0] == "object:text-caret-moved" and e[1] == caret for e in session.events.seen))
    events += session.events.take()
    if mirror(before, events) != text:
        raise Failure(f"the text events turn the first prompt into {mirror(before, events)!r}, "
                      f"the text is {text!r}")
    # The cursor rests on the line after the second prompt.
    prompt_row = typed.cursor[0] - 1
    if typed.cursor[1] != 0 or "2ου" not in typed.rows[prompt_row]:
        raise Failure(f"the headless cursor is at {typed.cursor}, not after the second prompt")
    name_offset = text.index("\nAnn\n") + 1
    query = w.terminal.queryText()
    cases = [(name_offset, pyatspi.TEXT_BOUNDARY_CHAR, "A"),
             (name_offset + 1, pyatspi.TEXT_BOUNDARY_WORD_START, "Ann\n"),
             (name_offset + 2, pyatspi.TEXT_BOUNDARY_LINE_START, "Ann\n"),
             (0, pyatspi.TEXT_BOUNDARY_LINE_START, typed.rows[0] + "\n"),
             (caret - 1, pyatspi.TEXT_BOUNDARY_LINE_START, typed.rows[prompt_row] + "\n")]
    for offset, boundary, expected in cases:
        got = query.getTextAtOffset(offset, boundary)
        if got[0] != expected or text[got[1]:got[2]] != expected:
            raise Failure(f"text at {offset} by {boundary}: {got}, expected {expected!r}")
    w.close_and_wait(255)


def case_won_round_mirrored(session):
    """A whole won round, whose board is drawn on a cleared screen: the events alone carry the
    text from the first prompt to the last screen, and the caret to the cursor cell."""
    w = Window(session)
    w.wait_text("the first prompt", headless_screen(TRILIZA, ""))
    before, _ = w.text()
    keys = "Ann\nBob\n1 1\n2 1\n1 2\n2 2\n1 3\n"
    for line in keys.splitlines():
        w.type(line)
        w.key("Return")
    final = headless_screen(TRILIZA, keys)
    w.wait_text("the won round", final)
    text, caret = w.text()
    wait_until("the caret's event", lambda: any(
        e[0] == "object:text-caret-moved" and e[1] == caret for e in session.events.seen))
    events = session.events.take()
    if mirror(before, events) != text:
        raise Failure(f"the text events turn the first prompt into {mirror(before, events)!r}, "
                      f"the text is {text!r}")
    carets = [e[1] for e in events if e[0] == "object:text-caret-moved"]
    if carets[-1] != caret:
        raise Failure(f"the last caret event is at {carets[-1]}, the caret at {caret}")
    w.key("space")
    w.wait_exit(0)


def case_cells_on_the_screen(session):
    """Each character's box is its cell, in a grid of cells the window's size hints give, and the
    point in a cell gives that character's offset back."""
    pyatspi = session.events.pyatspi
    w = Window(session)
    w.type("Ann")
    w.key("Return")
    screen = headless_screen(TRILIZA, "Ann\n")
    w.wait_text("the name", screen)
    text, caret = w.text()
    hints = run("xprop", "-id", w.id, "WM_NORMAL_HINTS").stdout
    cell = tuple(int(n) for n in hints.split("resize increment: ")[1].split()[0:3:2])
    query = w.terminal.queryText()
    x0, y0, width, height = query.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    area = w.terminal.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if (width, height) != cell or (x0, y0) != (area.x, area.y):
        raise Failure(f"the first character's box is {(x0, y0, width, height)}, the cell "
                      f"{cell}, the screen's object at {(area.x, area.y)}")
    # In the window, and in the grid beside the scroll bars, the screen starts at the top left.
    for coords in (pyatspi.WINDOW_COORDS, pyatspi.Atspi.CoordType.PARENT):
        if tuple(query.getCharacterExtents(0, coords)) != (0, 0, width, height):
            raise Failure(f"the first character's box in {coords} is "
                          f"{tuple(query.getCharacterExtents(0, coords))}")
    name = text.index("\nAnn\n") + 1
    for offset, (row, column) in [(name + 2, (1, 2)), (caret, screen.cursor)]:
        box = query.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        expected = (x0 + column * width, y0 + row * height, width, height)
        if tuple(box) != expected:
            raise Failure(f"the box of offset {offset} is {tuple(box)}, expected {expected}")
        at = query.getOffsetAtPoint(box[0] + width // 2, box[1] + height // 2,
                                    pyatspi.DESKTOP_COORDS)
        if at != offset:
            raise Failure(f"the point in the cell of offset {offset} gives offset {at}")
    if query.getOffsetAtPoint(x0 - 5, y0 - 5, pyatspi.DESKTOP_COORDS) != -1:
        raise Failure("a point off the cells gives an offset")
    w.close_and_wait(255)


def case_report_box(session):
    """The report box is read: its text, and its OK button, focused; pressed through its
    action, it goes, and the screen's object takes the inactive caption as its name."""
    pyatspi = session.events.pyatspi
    w = Window(session)
    keys = "Ann\nBob\na\n"
    for line in keys.splitlines():
        w.type(line)
        w.key("Return")
    screen = headless_screen(TRILIZA, keys)

    def box():
        return find(w.app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG and
                    a.name == screen.box_title)
    dialog = wait_until("the report box", box)
    message = "\n".join(screen.box_lines)
    label = find(dialog, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name == message)
    if label is None:
        raise Failure(f"the report box has no label reading {message!r}")
    button = find(dialog, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if button is None or button.name != "OK":
        raise Failure(f"the report box's button is {button and button.name!r}")
    wait_until("the OK button focused",
               lambda: button.getState().contains(pyatspi.STATE_FOCUSED))
    if w.name() != CAPTION:
        raise Failure(f"while the box shows, the screen's object is named {w.name()!r}")
    button.queryAction().doAction(0)
    wait_until("the box to go", lambda: box() is None)
    wait_until("the inactive caption as the name", lambda: w.name() == INACTIVE)
    wait_until("the name change's event", lambda: any(
        e[0] == "object:property-change:accessible-name" and e[3] == INACTIVE
        for e in session.events.seen))
    w.wait_text("the screen behind the box", screen)
    w.close_and_wait(1)


CASES = {name[len("case_"):]: function for name, function in list(globals().items())
         if name.startswith("case_")}


def main():
    ensure_window_test_packages("TRILIZA_ACCESSIBILITY_TEST_PACKAGES")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi  # noqa: F401
    except (ImportError, ValueError) as error:
        sys.exit(f"FAIL: pyatspi cannot be loaded by {sys.executable}: {error}")
    chosen = sys.argv[2:] or list(CASES)
    failed = []
    try:
        session = Session()
    except Failure as failure:
        sys.exit(f"FAIL: the session could not start: {failure}")
    try:
        for name in chosen:
            started = time.monotonic()
            try:
                CASES[name](session)
                print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
            except Failure as failure:
                failed.append(name)
                print(f"FAIL {name}: {failure}", flush=True)
            for process in session.programs:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            session.programs.clear()
            session.events.source = None
    finally:
        session.close()
    print(f"{len(chosen) - len(failed)} of {len(chosen)} cases passed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
