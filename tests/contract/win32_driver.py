"""The Win32 window under the contract: the exe under Wine (tests/windows/wine_window.sh) on a
private X server (Xvfb) with openbox and a Greek keyboard layout, keys typed with xdotool, the
caption read with xprop, and pictures of the window compared cell by cell with the headless
screen (tests/windows/screen_cells.py: fonts differ between machines, so cells are compared with
each other rather than with a drawing of our own).

Wine on a virtual display now and then loses a key typed while the program draws, and drops keys
typed in the first moments after the window takes the focus. So each run first types a Greek
letter until its echo shows and takes it back; then every key is typed after the echo of the one
before, and pressed again, three times at most, only while the window still shows the screen from
before it: on a loaded machine a key may be slow rather than lost, and pressed twice it would be
typed twice. A key that changes nothing the window shows (the last one of a round) is pressed
once, and so is the one that brings up the report's box, which a second press would answer. The
caret blinks, so the cell it marks is left out while it may show.

The program shows one window, besides the report's box while it is up; the box, found by its
title, is moved off the window so that the cells behind it are compared too. A picture of each
run's last screen is kept in BUILD_DIR/windows-artifacts/."""

import os
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tests" / "windows"))
sys.path.insert(0, str(ROOT / "tools"))
from headless_screen import CAPTION, REPORT_TITLE, headless  # noqa: E402
from polling import Failure, wait_until  # noqa: E402
import screen_cells  # noqa: E402
import x_keys  # noqa: E402
import x_server  # noqa: E402
from scenarios import KEY_BYTES  # noqa: E402

WINE_WINDOW = ROOT / "tests" / "windows" / "wine_window.sh"
STEP_SECONDS = 30
# Ctrl with the key that carries C, typed in the Greek group where it reads psi: a keysym the
# keymap lacks would make xdotool bind it to a spare key code for a moment, which Wine may read
# only after it is gone.
KEYS = {"space": "space", "escape": "Escape", "ctrl_c": "ctrl+Greek_psi",
        "ctrl_break": "ctrl+Pause"}
BOX_AWAY = ("1100", "900")  # where on the 1600x1200 screen the box leaves the window uncovered


class Win32Driver:
    keys = set(KEYS)
    views = [None]  # the window at its full size only
    timeout = STEP_SECONDS

    def __init__(self, exe, triliza, build):
        self.exe, self.triliza, self.build = pathlib.Path(exe), triliza, pathlib.Path(build)
        self.server = self.manager = None

    def __enter__(self):
        ensure = subprocess.run(["bash", "-c", f'source "{ROOT}/tools/lib.sh" && ensure_packages '
                                 '"${TRILIZA_WINDOW_TEST_PACKAGES[@]}" wine wine64 wine32'])
        if ensure.returncode != 0:
            raise SystemExit("FAIL: the packages the Windows window's tests need are missing")
        if not self.exe.is_file():
            raise SystemExit(f"FAIL: {self.exe} is missing (tools/windows builds it)")
        self.artifacts = self.build / "windows-artifacts"
        self.artifacts.mkdir(parents=True, exist_ok=True)
        self.work = tempfile.TemporaryDirectory(dir=self.build, prefix="contract-win32.")
        # The prefix's helpers must start on this run's X display: whatever an earlier run left
        # goes first.
        self.wine("setup")
        try:
            display, self.server = x_server.start_xvfb("1600x1200x24", 20)
            self.manager = x_server.start_window_manager(display, 20)
        except RuntimeError as error:
            self.__exit__()
            raise SystemExit(f"FAIL: {error}") from None
        self.env = dict(os.environ, DISPLAY=display)
        # Greek first, US second, as a Greek user's desktop has them: Wine then gives the C key
        # its virtual-key code, so that Ctrl with it is Ctrl-C.
        if subprocess.run(["setxkbmap", "-layout", "gr,us"], env=self.env).returncode != 0:
            self.__exit__()
            raise SystemExit("FAIL: no Greek keyboard layout")
        return self

    def __exit__(self, *_):
        self.wine("stop")
        for process in (self.manager, self.server):
            if process is not None:
                process.terminate()
                process.wait()
        self.work.cleanup()
        return False

    def wine(self, command):
        result = subprocess.run(["bash", str(WINE_WINDOW), command, str(self.build)],
                                stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(f"FAIL: wine_window.sh {command}: {result.stdout}{result.stderr}")

    def reference(self, keys):
        return headless(self.triliza, keys)

    def start(self, name, _view):
        return Win32Run(self, name)


class Win32Run:
    def __init__(self, driver, name):
        self.driver, self.name, self.env = driver, name, driver.env
        self.moved_boxes = set()
        self.output = pathlib.Path(driver.work.name, f"{name}.out")
        with open(self.output, "wb") as output:
            self.process = subprocess.Popen(
                ["bash", str(WINE_WINDOW), "run", str(driver.build), str(driver.exe)],
                stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT, env=self.env)
        try:
            self.id = wait_until("the window", lambda: self.windows(f"^{CAPTION}$"), 60)[0]
        except Failure:
            raise Failure("the window never appeared (Wine output: "
                          f"{self.output.read_bytes()[:300]!r})") from None
        # The caption's bytes, as the window manager reads them.
        if self.caption_bytes() != CAPTION.encode():
            raise Failure(f"caption bytes: {self.caption_bytes()!r}, not {CAPTION.encode()!r}")
        self.xdo("windowactivate", self.id)
        self.wait_focus(self.id)
        self.warm_up()

    def xdo(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True,
                              text=True).stdout

    def windows(self, name):
        return self.xdo("search", "--onlyvisible", "--name", name).split()

    def caption_bytes(self):
        output = subprocess.run(["xprop", "-id", self.id, "-notype", "_NET_WM_NAME"],
                                env=self.env, capture_output=True).stdout
        found = re.fullmatch(rb'_NET_WM_NAME = "(.*)"\n', output)
        return found.group(1) if found else None

    def wait_focus(self, window):
        wait_until("the keyboard focus", lambda: self.xdo("getwindowfocus").strip() == window, 20)

    def picture(self):
        shot = subprocess.run(["import", "-window", self.id, "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True)
        return screen_cells.Picture(shot.stdout)

    def cell_faults(self, rows, skip):
        """How the window's cells differ from `rows`, the cell `skip` (row, column) aside."""
        try:
            picture = self.picture()
        except ValueError as error:
            return [f"no picture of the window: {error}"]
        return screen_cells.disagreements(picture, [row.ljust(80) for row in rows], skip)

    def shows(self, screen):
        """The window shows the headless `screen`, the cursor's cell aside."""
        return (self.caption_bytes() == screen.caption.encode() and
                not self.cell_faults(screen.rows, screen.cursor))

    def shows_change(self, before, after):
        """The window shows `after`, and not `before`: the caret's bar, where a typed character
        belongs, can agree with both."""
        return self.shows(after) and (self.caption_bytes() != before.caption.encode() or
                                      bool(self.cell_faults(before.rows, before.cursor)))

    def press_until_shown(self, key, typed_before, keys):
        before = self.driver.reference(typed_before)
        after = self.driver.reference(typed_before + keys)
        opens_box = after.message_box is not None and before.message_box is None
        if opens_box or (before.caption, before.rows, before.cursor) == (
                after.caption, after.rows, after.cursor):
            self.xdo("key", key)
            return
        for _ in range(3):
            self.xdo("key", key)
            try:
                wait_until(f"the echo of {keys!r}", lambda: self.shows_change(before, after), 10)
                return
            except Failure:
                if not self.shows(before):
                    break
                print(f"no echo of {keys!r} yet, and the window is as before it: pressing it "
                      "again", flush=True)
        wait_until(f"the echo of {keys!r}", lambda: self.shows_change(before, after),
                   STEP_SECONDS)

    def warm_up(self):
        reference = self.driver.reference
        presses = shown = 0
        while not shown:
            if presses >= 20:
                raise Failure("no typed key ever reached the window")
            self.xdo("key", "Greek_alpha")
            presses += 1

            def echoed():
                return next((n for n in range(1, presses + 1)
                             if self.shows(reference("α" * n))), None)
            try:
                shown = wait_until("the warm-up key's echo", echoed, 3)
            except Failure:
                pass
        for _ in range(shown):
            self.xdo("key", "BackSpace")
        try:
            wait_until("the warm-up keys taken back", lambda: self.shows(reference("")),
                       STEP_SECONDS)
        except Failure:
            raise Failure("Backspace did not take back the warm-up keys") from None

    def type(self, text, _ahead, typed_before):
        for character in text:
            self.press_until_shown(x_keys.key_of(character), typed_before, character)
            typed_before += character

    def press(self, key, typed_before):
        self.press_until_shown(KEYS[key], typed_before, KEY_BYTES[key])

    def close(self):
        subprocess.run(["wmctrl", "-i", "-c", self.id], env=self.env, check=True)

    def dismiss(self):
        box, = self.windows(f"^{REPORT_TITLE}$")
        self.xdo("windowactivate", box)
        self.wait_focus(box)
        self.xdo("key", "Return")

    def faults(self, expected):
        if self.process.poll() is not None:
            return [f"the program ended with {self.process.returncode} at a key wait"]
        faults = []
        shown = self.windows(CAPTION)
        if shown != [self.id]:
            faults.append(f"windows with the caption: {shown}, not only {self.id}")
        caption = self.caption_bytes()
        if caption != expected.caption.encode():
            shown = caption.decode(errors="backslashreplace") if caption is not None else None
            faults.append(f"caption {shown!r}, expected {expected.caption!r}")
        boxes = self.windows(f"^{REPORT_TITLE}$")
        if expected.message_box is None:
            if boxes:
                faults.append(f"a box is shown: {boxes}")
        elif len(boxes) != 1:
            faults.append(f"{len(boxes)} boxes titled {expected.message_box.title!r}")
        elif boxes[0] not in self.moved_boxes:
            self.xdo("windowmove", boxes[0], *BOX_AWAY)
            self.moved_boxes.add(boxes[0])
            faults.append("the box was just moved off the window")
        return faults or self.cell_faults(expected.rows, expected.caret)

    def keep_picture(self):
        path = self.driver.artifacts / f"{self.name}-{self.driver.exe.parent.name}.png"
        subprocess.run(["import", "-window", self.id, str(path)], env=self.env, check=True)

    def wait_end(self, code):
        try:
            self.process.wait(60)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end (expected exit code {code})") from None
        if self.process.returncode != code:
            raise Failure(f"exit code {self.process.returncode}, not {code}")
        wait_until("the window to go", lambda: not self.windows(CAPTION) and
                   not self.windows(f"^{REPORT_TITLE}$"), 20)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
            self.driver.wine("stop")
