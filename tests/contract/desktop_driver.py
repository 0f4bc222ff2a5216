"""The desktop window under the contract: each run a window on a private X server (Xvfb) with
openbox and a US and Greek keyboard layout, found as the desktop window's own end-to-end test
finds it (tests/desktop/desktop_window.py), keys typed with xdotool, the caption read with xprop
and the cells and the caret read back from pictures of the window.

The program shows one window, besides the report's box while it is up; the box, found by its
title, is moved off the window so that the cells behind it, which the window paints while the
box waits, are read too. A picture of each run's last screen is kept in the artifacts folder."""

import functools
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "desktop"))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent.parent / "tools"))
from desktop_window import Desktop, Window, end_running  # noqa: E402
from window_rounds import TIMEOUT, ensure_window_test_packages  # noqa: E402
from headless_screen import headless  # noqa: E402
import x_keys  # noqa: E402
import x_server  # noqa: E402

KEYS = {"space": "space", "escape": "Escape", "ctrl_c": "ctrl+c", "ctrl_break": "ctrl+Break"}
BOX_AWAY = ("1500", "1200")  # where on the 2560x1600 screen the box leaves the window uncovered


class DesktopDriver:
    keys = set(KEYS)
    views = [None]  # the window at its full size only
    timeout = TIMEOUT

    def __init__(self, triliza, read_cells, artifacts):
        self.triliza, self.read_cells = triliza, read_cells
        self.artifacts = pathlib.Path(artifacts)
        self.server = self.manager = None

    def __enter__(self):
        ensure_window_test_packages()
        self.artifacts.mkdir(parents=True, exist_ok=True)
        try:
            display, self.server = x_server.start_xvfb("2560x1600x24", TIMEOUT)
            self.manager = x_server.start_window_manager(display, TIMEOUT)
        except RuntimeError as error:
            self.__exit__()
            raise SystemExit(f"FAIL: {error}") from None
        self.desktop = Desktop(display, self.triliza, self.read_cells, self.artifacts)
        subprocess.run(["setxkbmap", "-layout", "us,gr"], env=self.desktop.env(), check=True)
        return self

    def __exit__(self, *_):
        end_running()
        for process in (self.manager, self.server):
            if process is not None:
                process.terminate()
                process.wait()
        return False

    def reference(self, keys):
        return headless(self.triliza, keys)

    def start(self, name, _view):
        return DesktopRun(self, Window(name, self.desktop))


class DesktopRun:
    def __init__(self, driver, window):
        self.driver, self.window = driver, window
        self.moved_boxes = set()

    def type(self, text, _ahead, _typed_before):
        self.window.key(*x_keys.keys_of(text))

    def press(self, key, _typed_before):
        self.window.key(KEYS[key])

    def close(self):
        self.window.close()

    def dismiss(self):
        box, = self.window.message_boxes()
        self.window.activate(box)
        self.window.key("Return")

    @functools.lru_cache(maxsize=None)
    def folded(self, rows):
        return tuple(self.window.fold(rows))

    def faults(self, expected):
        w = self.window
        boxes = w.message_boxes()
        faults = []
        others = set(w.windows()) - set(boxes)
        if others != {w.id}:
            faults.append(f"the program shows the windows {sorted(others)}, not only {w.id}")
        if w.caption() != expected.caption:
            faults.append(f"caption {w.caption()!r}, expected {expected.caption!r}")
        if expected.message_box is None:
            if boxes:
                faults.append(f"a box is shown: {boxes}")
        elif len(boxes) != 1:
            faults.append(f"{len(boxes)} boxes titled {expected.message_box.title!r}")
        elif boxes[0] not in self.moved_boxes:
            w.xdo("windowmove", boxes[0], *BOX_AWAY)
            self.moved_boxes.add(boxes[0])
            faults.append("the box was just moved off the window")
        return faults or w.cell_faults(self.folded(expected.rows), caret=expected.caret)

    def keep_picture(self):
        self.window.picture(self.driver.artifacts / f"{self.window.name}.png")

    def wait_end(self, code):
        self.window.wait_exit(code)

    def stop(self):
        end_running()
