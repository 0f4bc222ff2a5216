#!/usr/bin/env python3
"""The desktop window on Wayland end to end, under weston with a socket and a runtime folder of
its own. The program's side of the protocol (WAYLAND_DEBUG=client, on its standard error) gives
the window's captions, its size and the report box; the cells are read back from pictures of the
compositor's screen. Every case first proves that its window appeared at 80x25 cells.

Keys need a seat, and weston's headless backend has none: its input comes only from weston's
test plugin, which Debian does not ship, and weston offers no virtual keyboard. So the typed cases
run on weston's X11 backend inside a private Xvfb, with keys typed into weston's own X window by
xdotool; the headless backend serves the case without keys, the compositor going away.

Usage: weston_e2e.py TRILIZA READ_CELLS ARTIFACTS_DIR [CASE...]
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

from window_rounds import (CAPTION, INACTIVE, LEAK_OPTIONS, NAMES, ROOT, TIMEOUT, WIN_MOVES,
                           Failure, ensure_window_test_packages, round_keys, run, wait_until)
import window_rounds

TRILIZA, READ_CELLS, ARTIFACTS = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
sys.path.insert(0, str(ROOT / "tools"))
import x_server  # noqa: E402

SCREEN = (1280, 900)
BOX_TITLE = "Application Error"
# With no seat at all, GTK itself complains once while it starts.
NO_SEAT = re.compile(r"Gdk-CRITICAL \*\*: [\d:.]+: gdk_seat_get_keyboard: assertion "
                     r"'GDK_IS_SEAT \(seat\)' failed$")
# One part that ImageMagick's connected components find: WxH+X+Y, centre, area, colour.
WHITE_PART = re.compile(r"(\d+)x(\d+)\+(\d+)\+(\d+) \S+ (\d+) srgb\(255,255,255\)")
# A panel or a patterned background could hold pure white, the cells' background.
WESTON_INI = """[core]
idle-time=0
[shell]
panel-position=none
locking=false
background-color=0xff204060
"""


def headless(keys):
    return window_rounds.headless(TRILIZA, keys)


class Compositor:
    """A weston of its own: on the X11 backend inside a private Xvfb (`nested`), with a seat, or
    on the headless backend, with none."""

    def __init__(self, nested):
        self.runtime = tempfile.mkdtemp(prefix="triliza-wayland-")  # mode 0700, as Wayland needs
        config = pathlib.Path(self.runtime) / "weston.ini"
        config.write_text(WESTON_INI)
        self.socket = f"wl-triliza-{os.getpid()}-{'x11' if nested else 'headless'}"
        self.xvfb = None
        self.x_env = None
        self.pointer_tries = 0
        command = ["weston", f"--socket={self.socket}", f"--config={config}",
                   f"--width={SCREEN[0]}", f"--height={SCREEN[1]}", "--use-pixman"]
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        if nested:
            try:
                display, self.xvfb = x_server.start_xvfb(f"{SCREEN[0] + 8}x{SCREEN[1]}x24", TIMEOUT)
            except RuntimeError as error:
                shutil.rmtree(self.runtime)
                raise Failure(str(error)) from None
            self.x_env = dict(os.environ, DISPLAY=display)
            env["DISPLAY"] = display
            command.append("--backend=x11-backend.so")
        else:
            env.pop("DISPLAY", None)
            # The screenshooter is offered to clients only with --debug.
            command += ["--backend=headless-backend.so", "--debug"]
        self.log = open(pathlib.Path(self.runtime) / "weston.log", "w+")
        self.process = subprocess.Popen(command, cwd=self.runtime, env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        try:
            self.wait_ready(nested)
        except Failure:
            self.stop()
            raise

    def wait_ready(self, nested):
        socket = pathlib.Path(self.runtime) / self.socket
        wait_until("weston's socket", lambda: self.alive() and socket.exists())
        if nested:
            self.x_window = wait_until("weston's X window", lambda: run(
                "xdotool", "search", "--class", "^Weston Compositor$", check=False,
                env=self.x_env).stdout.split())[0]
            # Xvfb has no window manager: the keys go where the X focus is put.
            run("xdotool", "windowfocus", "--sync", self.x_window, env=self.x_env)
            wait_until("weston's pointer", self.pointer_follows)
            self.park_pointer()

    def alive(self):
        if self.process.poll() is not None:
            self.log.seek(0)
            raise Failure(f"weston ended with {self.process.returncode}: {self.log.read()[-2000:]}")
        return True

    def client_env(self, **extra):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                   GDK_BACKEND="wayland", NO_AT_BRIDGE="1", LSAN_OPTIONS=LEAK_OPTIONS, **extra)
        env.pop("DISPLAY", None)
        return env

    def picture(self, path):
        """The whole screen of the compositor."""
        if self.x_env is not None:
            run("import", "-window", self.x_window, str(path), env=self.x_env)
            return
        with tempfile.TemporaryDirectory() as folder:  # it writes its picture where it runs
            subprocess.run(["weston-screenshooter"], cwd=folder, env=self.client_env(),
                           capture_output=True, timeout=TIMEOUT)
            shots = list(pathlib.Path(folder).glob("*.png"))
            if not shots:
                raise Failure("weston-screenshooter made no picture")
            shutil.move(str(shots[0]), path)

    def keys(self, *keys):
        self.alive()
        run("xdotool", "key", "--delay", "15", *keys, env=self.x_env)

    def type(self, text):
        self.alive()
        run("xdotool", "type", "--delay", "15", text, env=self.x_env)

    def click(self, x, y):
        run("xdotool", "mousemove", str(x), str(y), "click", "1", env=self.x_env)
        self.park_pointer()

    def pointer_follows(self):
        """Whether weston draws its pointer where the X pointer was moved to. weston follows the
        moves from where the pointer entered its X window, so the pointer goes out of it (the X
        screen is wider) and back in; weston draws no pointer until its desktop is shown."""
        self.pointer_tries += 1
        x = 100 + self.pointer_tries % 100
        run("xdotool", "mousemove", str(SCREEN[0]), "100", "mousemove", str(x), "100",
            env=self.x_env)
        path = pathlib.Path(self.runtime) / "pointer.png"
        self.picture(path)
        drawn = run("convert", str(path), "-fill", "black", "+opaque", "white", "-format", "%@",
                    "info:").stdout
        found = re.fullmatch(r"\d+x\d+\+(\d+)\+(\d+)", drawn.strip())
        return found and abs(int(found.group(1)) - x) <= 4 and abs(int(found.group(2)) - 100) <= 4

    def park_pointer(self):
        """Out of the way of the cells: the bottom right corner, which a window that is neither
        maximized nor full screen never reaches."""
        run("xdotool", "mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1), env=self.x_env)

    def stop(self):
        for process in (self.process, self.xvfb):
            if process is None or process.poll() is not None:
                continue
            process.terminate()
            try:
                process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


class Toplevel:
    def __init__(self, surface):
        self.surface = surface
        self.title = None
        self.geometry = None     # x, y, width, height of the last set_window_geometry
        self.configured = None   # the last size the compositor asked for
        self.gone = False


class ProtocolLog:
    """The program's side of the protocol, read as it grows: every toplevel it made."""

    REQUEST_OR_EVENT = re.compile(r"^\[\s*[\d.]+\]\s+(-> )?(\w+)@(\d+)\.(\w+)\((.*)\)$")

    def __init__(self, path):
        self.file = open(path, encoding="utf-8", errors="replace")
        self.toplevels = []
        self.by_toplevel = {}
        self.by_surface = {}
        self.complaints = []
        self.partial = ""

    def update(self):
        self.partial += self.file.read()
        *lines, self.partial = self.partial.split("\n")
        for line in lines:
            found = self.REQUEST_OR_EVENT.match(line)
            if not found:
                if line.strip() and not line.startswith("["):
                    self.complaints.append(line)
                continue
            _, interface, number, message, arguments = found.groups()
            if interface == "xdg_surface" and message == "get_toplevel":
                toplevel = Toplevel(number)
                self.toplevels.append(toplevel)
                self.by_surface[number] = toplevel
                self.by_toplevel[re.search(r"xdg_toplevel@(\d+)", arguments).group(1)] = toplevel
            elif interface == "xdg_surface" and message == "set_window_geometry":
                if number in self.by_surface:
                    self.by_surface[number].geometry = tuple(int(n) for n in arguments.split(","))
            elif interface == "xdg_toplevel" and number in self.by_toplevel:
                toplevel = self.by_toplevel[number]
                if message == "set_title":
                    toplevel.title = arguments[1:-1]
                elif message == "configure":
                    toplevel.configured = tuple(int(n) for n in arguments.split(",")[:2])
                elif message == "destroy":
                    toplevel.gone = True
                    del self.by_toplevel[number]
        return self


RUNNING = []  # every program started, ended after its case whatever happened


class Window:
    """One run of the program in its desktop window on the compositor."""

    def __init__(self, name, compositor):
        self.name = name
        self.compositor = compositor
        self.env = compositor.client_env(WAYLAND_DEBUG="client")
        self.stderr_path = ARTIFACTS / f"{name}-stderr.txt"
        self.stderr = open(self.stderr_path, "w")
        self.process = subprocess.Popen([TRILIZA, "--display=window"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr,
                                        env=self.env)
        RUNNING.append(self.process)
        self.log = ProtocolLog(self.stderr_path)
        self.cell = tuple(int(n) for n in run(READ_CELLS, "cell", env=self.env).stdout.split())
        # The window appeared, carries the caption and shows all 80x25 cells: only then does the
        # case go on.
        wait_until("the window", lambda: self.running() and self.main() and self.main().geometry)
        wait_until("the caption", lambda: self.caption() == CAPTION)
        self.normal = wait_until("the window at 80x25 cells", lambda: self.area_of_cells(80, 25))
        self.normal_geometry = self.main().geometry

    def running(self):
        if self.process.poll() is not None:
            errors = [line for line in self.stderr_path.read_text().split("\n")
                      if "error" in line.lower()]
            raise Failure(f"the program ended with {self.process.returncode}: {errors}")
        return True

    def main(self):
        toplevels = self.log.update().toplevels
        return toplevels[0] if toplevels else None

    def caption(self):
        return self.main().title

    def box(self):
        """The report box, while it is shown."""
        shown = [t for t in self.log.update().toplevels[1:] if t.title == BOX_TITLE and not t.gone]
        return shown[0] if shown else None

    def area(self):
        """Where the cells' background is on the screen (x, y, width, height): the largest place
        of pure white, which the pointer, parked in a corner, does not split."""
        self.running()
        path = ARTIFACTS / f"{self.name}-screen.png"
        self.compositor.picture(path)
        parts = run("convert", str(path), "-fill", "black", "+opaque", "white", "-define",
                    "connected-components:verbose=true", "-connected-components", "8",
                    "null:").stdout
        white = [(int(found.group(5)), tuple(int(n) for n in found.group(3, 4, 1, 2)))
                 for found in WHITE_PART.finditer(parts)]
        if not white:
            raise Failure("no cells on the screen")
        return max(white)[1]

    def area_of_cells(self, columns, rows):
        area = self.area()
        expected = (columns * self.cell[0], rows * self.cell[1])
        if area[2:] != expected:
            raise Failure(f"the cells take {area[2]}x{area[3]} pixels, not {expected[0]}x"
                          f"{expected[1]}")
        return area

    def cells(self, area):
        """The caret and the rows of 80x25 cells from the top left of `area`."""
        self.running()
        x, y = area[:2]
        screen = ARTIFACTS / f"{self.name}-screen.png"
        path = ARTIFACTS / f"{self.name}-now.png"
        self.compositor.picture(screen)
        run("convert", str(screen), "-crop", f"{80 * self.cell[0]}x{25 * self.cell[1]}+{x}+{y}",
            "+repage", str(path))
        output = run(READ_CELLS, "read", str(path), "80", "25", str(self.cell[0]),
                     str(self.cell[1]), env=self.env).stdout.split("\n")
        caret = output[0].split(": ")[1]
        return (None if caret == "none" else tuple(int(n) for n in caret.split())), output[1:-1]

    def wait_cells(self, what, expected, area=None, caret=False):
        """Waits until the cells show `expected` (rows of text), and the caret if asked."""
        area = area or self.normal
        folded = subprocess.run([READ_CELLS, "fold", str(self.cell[0]), str(self.cell[1])],
                                input="\n".join(expected) + "\n", capture_output=True, text=True,
                                env=self.env, check=True).stdout.split("\n")[:len(expected)]
        last = (None, [])

        def shows():
            nonlocal last
            last = self.cells(area)
            return last[1] == folded and (caret is False or last[0] == caret)
        try:
            wait_until(what, shows)
        except Failure:
            diff = [f"  row {i}: shown {s!r} expected {e!r}"
                    for i, (s, e) in enumerate(zip(last[1], folded)) if s != e]
            raise Failure(f"the window does not show {what} (caret {last[0]}, expected "
                          f"{caret}):\n" + "\n".join(diff))

    def line(self, text):
        self.compositor.type(text)
        self.compositor.keys("Return")

    def close(self):
        """A click on the close button at the right end of the title bar that GTK draws."""
        x, y = self.normal[:2]
        self.compositor.click(x + self.normal_geometry[2] - 18, y - 18)

    def wait_exit(self, code, allowed=None):
        try:
            self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end (expected exit code {code})")
        self.stderr.close()
        complaints = [line for line in self.log.update().complaints
                      if not (allowed and allowed.search(line))]
        if self.process.returncode != code:
            raise Failure(f"exit code {self.process.returncode}, expected {code}; stderr: "
                          f"{complaints}")
        if complaints:
            raise Failure(f"the program complained on standard error: {complaints}")


# The cases. Each gets the compositor with a seat and returns normally or raises Failure.

def case_win_round(compositor):
    w = Window("win", compositor)
    rows, cursor = headless("")
    w.wait_cells("the first prompt", rows, caret=cursor)
    keys = round_keys(NAMES, WIN_MOVES)
    for line in keys.splitlines():
        w.line(line)
    rows, cursor = headless(keys)
    w.wait_cells("the won round at the final key wait", rows, caret=cursor)
    shutil.copy(ARTIFACTS / "win-now.png", ARTIFACTS / "win-round.png")
    compositor.keys("space")
    w.wait_exit(0)


def case_report_box(compositor):
    w = Window("report-box", compositor)
    keys = round_keys(NAMES, ["a"])
    for line in keys.splitlines():
        w.line(line)
    wait_until("the report box", w.box)
    if w.caption() != CAPTION:
        raise Failure(f"caption while the box is shown: {w.caption()!r}")
    compositor.keys("Return")  # the box has the focus
    wait_until("the box to go", lambda: w.box() is None)
    wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
    rows, _ = headless(keys)
    w.wait_cells("the typed line behind the box, inactive", rows, caret=None)
    w.close()
    w.wait_exit(1)


def case_maximize_and_full_screen(compositor):
    """weston's own keys maximize the window and make it full screen: it takes the size it is
    given, the cells stay at its top left, and it comes back to 80x25 cells."""
    w = Window("maximize", compositor)
    for name in NAMES:
        w.line(name)
    rows, cursor = headless(round_keys(NAMES, []))
    w.wait_cells("the first move prompt", rows, caret=cursor)
    for what, keys in [("maximized", "super+shift+m"), ("full screen", "super+shift+f")]:
        compositor.keys(keys)

        def larger():
            toplevel = w.main()
            shown = toplevel.geometry[2:] == toplevel.configured != w.normal_geometry[2:]
            area = w.area()
            return area if shown and area[2] > w.normal[2] and area[3] > w.normal[3] else None
        area = wait_until(f"the window {what}", larger)
        w.wait_cells(f"the prompt {what}", rows, area, caret=cursor)
        compositor.keys(keys)
        wait_until(f"80x25 cells again after {what}", lambda: w.area_of_cells(80, 25))
        w.normal = w.area()
    w.line("1 1")
    rows, cursor = headless(round_keys(NAMES, ["1 1"]))
    w.wait_cells("the first move after both", rows, caret=cursor)
    w.close()
    w.wait_exit(255)


def case_compositor_goes_away(_compositor):
    """On the headless backend, with no seat: the window appears at 80x25 cells, the compositor
    goes away at the prompt, and the run ends as a close."""
    compositor = Compositor(nested=False)
    try:
        w = Window("compositor-gone", compositor)
        w.wait_cells("the first prompt", headless("")[0])
        compositor.process.terminate()
        compositor.process.wait(TIMEOUT)
        w.wait_exit(255, allowed=NO_SEAT)
    finally:
        compositor.stop()


CASES = {name[len("case_"):]: function for name, function in list(globals().items())
         if name.startswith("case_")}


def main():
    ensure_window_test_packages()
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    chosen = sys.argv[4:] or list(CASES)
    failed = []
    try:
        compositor = Compositor(nested=True)
    except Failure as failure:
        sys.exit(f"FAIL: weston did not start: {failure}")
    try:
        for name in chosen:
            started = time.monotonic()
            try:
                CASES[name](compositor)
                print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
            except Failure as failure:
                failed.append(name)
                print(f"FAIL {name}: {failure}", flush=True)
            for process in RUNNING:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            RUNNING.clear()
    finally:
        compositor.stop()
    print(f"{len(chosen) - len(failed)} of {len(chosen)} cases passed; pictures in {ARTIFACTS}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
