"""The desktop window as its tests see it from outside: a run of the program on a private X
server, found by its process, typed to with xdotool, its caption read with xprop and its cells
read back from pictures (read_cells). Every window first proves that it appeared."""

import dataclasses
import os
import pathlib
import re
import subprocess
import time

from window_rounds import CAPTION, LEAK_OPTIONS, TIMEOUT, Failure, run, wait_until
from headless_screen import REPORT_TITLE


@dataclasses.dataclass(frozen=True)
class Desktop:
    """An X server's display and the programs that the windows on it run and are read with."""
    display: str
    triliza: str
    read_cells: str
    artifacts: pathlib.Path

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.display, GDK_BACKEND="x11", NO_AT_BRIDGE="1",
                   LSAN_OPTIONS=LEAK_OPTIONS, **extra)
        env.pop("WAYLAND_DISPLAY", None)
        return env


def xdotool(*arguments, env):
    # xdotool fails now and then while windows come and go: retried.
    for attempt in range(5):
        result = run("xdotool", *arguments, check=False, env=env)
        if result.returncode == 0:
            return result.stdout
        time.sleep(0.05 * (attempt + 1))
    raise Failure(f"xdotool {' '.join(arguments)}: {result.stderr.strip()}")


RUNNING = []  # every program started, ended after its case whatever happened


def end_running():
    for process in RUNNING:
        if process.poll() is None:
            process.kill()
            process.wait()
    RUNNING.clear()


class Window:
    """One run of the program in its desktop window; without --display, as a launcher starts it,
    unless `command` says otherwise."""

    def __init__(self, name, desktop, managed=True, command=None, **env):
        self.name = name
        self.desktop = desktop
        self.env = desktop.env(**env)
        self.process = subprocess.Popen(list(command or [desktop.triliza]),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=self.env)
        RUNNING.append(self.process)
        # The window appeared, is shown and carries the caption: only then does the case go on.
        self.id = wait_until("the window", self.find)
        wait_until("the caption", lambda: self.caption() == CAPTION)
        if managed:
            self.activate()
        self.base, self.cell, self.largest = self.size_hints()

    def windows(self):
        """The ids of the program's windows that are shown."""
        if self.process.poll() is not None:
            raise Failure(f"the program has ended, with {self.process.returncode}: "
                          f"{self.process.stderr.read().decode()}")
        return run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                   "--class", "triliza", check=False, env=self.env).stdout.split()

    def find(self):
        ids = self.windows()
        return ids[0] if ids else None

    def message_boxes(self):
        return run("xdotool", "search", "--onlyvisible", "--name", f"^{REPORT_TITLE}$",
                   check=False, env=self.env).stdout.split()

    def xdo(self, *arguments):
        return xdotool(*arguments, env=self.env)

    def x(self, *command):
        return run(*command, env=self.env)

    def caption(self):
        output = self.x("xprop", "-id", self.id, "_NET_WM_NAME").stdout
        found = re.search(r'= "(.*)"$', output.strip())
        return found.group(1) if found else None

    def activate(self, window=None):
        window = window or self.id
        self.xdo("windowactivate", "--sync", window)
        wait_until("the focus", lambda: self.xdo("getactivewindow").strip() == str(int(window, 0)))

    def size_hints(self):
        hints = self.x("xprop", "-id", self.id, "WM_NORMAL_HINTS").stdout

        def pair(label):
            found = re.search(label + r": (\d+) by (\d+)", hints)
            return int(found.group(1)), int(found.group(2))
        return pair("base size"), pair("resize increment"), pair("maximum size")

    def size(self):
        info = self.x("xwininfo", "-id", self.id).stdout
        return (int(re.search(r"Width: (\d+)", info).group(1)),
                int(re.search(r"Height: (\d+)", info).group(1)))

    def type(self, text):
        self.xdo("type", "--delay", "15", text)

    def key(self, *keys):
        self.xdo("key", "--delay", "15", *keys)

    def line(self, text):
        self.type(text)
        self.key("Return")

    def picture(self, path):
        self.x("import", "-window", self.id, str(path))

    def cells(self, columns=80, rows=25, scale=1):
        """The caret and the rows that a picture of the window shows."""
        path = self.desktop.artifacts / f"{self.name}-now.png"
        self.picture(path)
        output = self.x(self.desktop.read_cells, "read", str(path), str(columns), str(rows),
                        str(self.cell[0]), str(self.cell[1]), str(scale)).stdout.split("\n")
        caret = output[0].split(": ")[1]
        return (None if caret == "none" else tuple(int(n) for n in caret.split())), output[1:-1]

    def fold(self, rows, scale=1):
        """The rows as the reader reads them: characters drawn alike become one."""
        result = subprocess.run([self.desktop.read_cells, "fold", str(self.cell[0]),
                                 str(self.cell[1]), str(scale)], input="\n".join(rows) + "\n",
                                capture_output=True, text=True, env=self.env, check=True)
        return result.stdout.split("\n")[:len(rows)]

    def cell_faults(self, expected, columns=80, rows=25, scale=1, caret=False):
        """How the window's cells differ from `expected` (rows of text, already folded), and its
        caret from `caret` if asked (None: no caret); empty when it shows them."""
        shown_caret, shown = self.cells(columns, rows, scale)
        faults = [f"row {i}: shown {s!r} expected {e!r}"
                  for i, (s, e) in enumerate(zip(shown, expected)) if s != e]
        if caret is not False and shown_caret != caret:
            faults.append(f"the caret is at {shown_caret}, expected at {caret}")
        return faults

    def wait_cells(self, what, expected, columns=80, rows=25, scale=1, caret=False):
        """Waits until the window shows `expected` (rows of text), and the caret if asked."""
        folded = self.fold(expected, scale)
        last = []

        def shows():
            last[:] = self.cell_faults(folded, columns, rows, scale, caret)
            return not last
        try:
            wait_until(what, shows)
        except Failure:
            raise Failure(f"the window does not show {what}:\n  " + "\n  ".join(last)) from None

    def close(self):
        self.x("wmctrl", "-i", "-c", self.id)

    def wait_exit(self, code):
        try:
            self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end (expected exit code {code})") from None
        errors = self.process.stderr.read().decode()
        if self.process.returncode != code:
            raise Failure(f"exit code {self.process.returncode}, expected {code}; stderr: "
                          f"{errors}")
        if errors:
            raise Failure(f"the program complained on standard error: {errors}")
        gone = run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                   check=False, env=self.env).stdout.strip()
        if gone:
            raise Failure("the window is still on the screen after the program ended")
