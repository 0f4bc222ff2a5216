#!/usr/bin/env python3
"""The desktop window end to end: a private X server (Xvfb) with openbox, keys typed with xdotool,
captions read with xprop, the cells read back from pictures of the window and compared with what
the headless display shows for the same keys. Every case first proves that its window appeared.
Pictures of finished rounds are kept in the artifacts folder.

Usage: xvfb_e2e.py TRILIZA READ_CELLS ARTIFACTS_DIR [CASE...]
"""

import configparser
import os
import pathlib
import re
import shlex
import shutil
import signal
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
DRAW_MOVES = ["1 1", "1 2", "1 3", "2 2", "2 1", "2 3", "3 2", "3 1", "3 3"]
# "Νίκος" and "Άρης" on the Greek layout, the accented letters through the dead key.
GREEK_NAMES = [("Νίκος", ["Greek_NU", "dead_acute", "Greek_iota", "Greek_kappa",
                          "Greek_omicron", "Greek_finalsmallsigma"]),
               ("Άρης", ["dead_acute", "Greek_ALPHA", "Greek_rho", "Greek_eta",
                         "Greek_finalsmallsigma"])]


def xdotool(*arguments, env):
    # xdotool fails now and then while windows come and go: retried.
    for attempt in range(5):
        result = run("xdotool", *arguments, check=False, env=env)
        if result.returncode == 0:
            return result.stdout
        time.sleep(0.05 * (attempt + 1))
    raise Failure(f"xdotool {' '.join(arguments)}: {result.stderr.strip()}")


def start_x_server(screen="2560x1600x24"):
    """Xvfb on a free display number, kept alive between clients; returns it and its process."""
    try:
        return x_server.start_xvfb(screen, TIMEOUT)
    except RuntimeError as error:
        raise Failure(str(error)) from None


def start_desktop(screen="2560x1600x24"):
    """An X server with openbox managing its windows; returns the display and both processes,
    for stop_desktop."""
    display, server = start_x_server(screen)
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=window_env(display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_until("the window manager",
                   lambda: run("wmctrl", "-m", check=False, env=window_env(display))
                   .returncode == 0)
    except Failure:
        stop_desktop((manager, server))
        raise
    return display, (manager, server)


def stop_desktop(processes):
    for process in processes:
        process.send_signal(signal.SIGTERM)
        process.wait()


def window_env(display, **extra):
    env = dict(os.environ, DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1",
               LSAN_OPTIONS=LEAK_OPTIONS, **extra)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def headless(keys):
    return window_rounds.headless(TRILIZA, keys)


RUNNING = []  # every program started, ended after its case whatever happened


class Window:
    """One run of the program in its desktop window; without --display, as a launcher starts it,
    unless `command` says otherwise."""

    def __init__(self, name, display, managed=True, command=(TRILIZA,), **env):
        self.name = name
        self.env = window_env(display, **env)
        self.process = subprocess.Popen(list(command), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=self.env)
        RUNNING.append(self.process)
        # The window appeared, is shown and carries the caption: only then does the case go on.
        self.id = wait_until("the window", self.find)
        wait_until("the caption", lambda: self.caption() == CAPTION)
        if managed:
            self.activate()
        self.base, self.cell, self.largest = self.size_hints()

    def find(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with {self.process.returncode} before its window "
                          f"appeared: {self.process.stderr.read().decode()}")
        result = run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                     "--class", "triliza", check=False, env=self.env)
        ids = result.stdout.split()
        return ids[0] if ids else None

    def xdo(self, *arguments):
        return xdotool(*arguments, env=self.env)

    def x(self, *command):
        return run(*command, env=self.env)

    def caption(self):
        output = self.x("xprop", "-id", self.id, "_NET_WM_NAME").stdout
        found = re.search(r'= "(.*)"$', output.strip())
        return found.group(1) if found else None

    def activate(self):
        self.xdo("windowactivate", "--sync", self.id)
        wait_until("the focus", lambda: self.xdo("getactivewindow").strip() == str(int(self.id, 0)))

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
        path = ARTIFACTS / f"{self.name}-now.png"
        self.picture(path)
        output = self.x(READ_CELLS, "read", str(path), str(columns), str(rows),
                        str(self.cell[0]), str(self.cell[1]), str(scale)).stdout.split("\n")
        caret = output[0].split(": ")[1]
        return (None if caret == "none" else tuple(int(n) for n in caret.split())), output[1:-1]

    def fold(self, rows, scale=1):
        """The rows as the reader reads them: characters drawn alike become one."""
        result = subprocess.run([READ_CELLS, "fold", str(self.cell[0]), str(self.cell[1]),
                                 str(scale)], input="\n".join(rows) + "\n", capture_output=True,
                                text=True, env=self.env, check=True)
        return result.stdout.split("\n")[:len(rows)]

    def wait_cells(self, what, expected, columns=80, rows=25, scale=1, caret=False):
        """Waits until the window shows `expected` (rows of text), and the caret if asked."""
        folded = self.fold(expected, scale)

        def shows():
            shown_caret, shown = self.cells(columns, rows, scale)
            if shown == folded and (caret is False or shown_caret == caret):
                return shown_caret or True
            self.last_cells = (shown_caret, shown)
            return None
        try:
            return wait_until(what, shows)
        except Failure:
            shown_caret, shown = getattr(self, "last_cells", (None, []))
            diff = [f"  row {i}: shown {s!r} expected {e!r}"
                    for i, (s, e) in enumerate(zip(shown, folded)) if s != e]
            raise Failure(f"the window does not show {what} (caret {shown_caret}, "
                          f"expected {caret}):\n" + "\n".join(diff))

    def close(self):
        self.x("wmctrl", "-i", "-c", self.id)

    def wait_exit(self, code):
        try:
            self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end (expected exit code {code})")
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


def view(rows, origin, size):
    """The part of 80x25 rows that a view from `origin` (row, column) of `size` shows."""
    top, left = origin
    columns, count = size
    return [(rows[r] if r < len(rows) else "")[left:left + columns].rstrip()
            for r in range(top, top + count)]


# The cases. Each gets the display and returns normally or raises Failure.

def play_won_round(w, with_caret=False):
    """Types a whole won round and waits for its cells at the final key wait, and the caret
    where the headless run leaves it if asked; returns those rows."""
    keys = round_keys(NAMES, WIN_MOVES)
    for line in keys.splitlines():
        w.line(line)
    rows, cursor = headless(keys)
    w.wait_cells("the won round at the final key wait", rows,
                 caret=cursor if with_caret else False)
    return rows


def case_win_round(display):
    w = Window("win", display)
    play_won_round(w, with_caret=True)
    w.picture(ARTIFACTS / "win-round.png")
    w.key("space")
    w.wait_exit(0)


def case_greek_draw(display):
    w = Window("draw", display)
    w.x("setxkbmap", "-layout", "us,gr")
    try:
        for _, keys in GREEK_NAMES:
            w.key(*keys, "Return")
    finally:
        w.x("setxkbmap", "-layout", "us")
    names = [name for name, _ in GREEK_NAMES]
    rows, cursor = headless(round_keys(names, []))
    w.wait_cells("the Greek names", rows, caret=cursor)
    for move in DRAW_MOVES:
        w.line(move)
    rows, cursor = headless(round_keys(names, DRAW_MOVES))
    w.wait_cells("the drawn round with Greek names", rows, caret=cursor)
    w.picture(ARTIFACTS / "draw-round.png")
    w.close()  # at the final key wait: a close, not a normal end
    w.wait_exit(255)


def case_break_keys(display):
    for name, keys in [("ctrl-c-prompt", ["ctrl+c"]), ("ctrl-break-prompt", ["ctrl+Break"])]:
        w = Window(name, display)
        w.key(*keys)
        wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
        w.close()
        w.wait_exit(255)


def case_ctrl_c_at_final_wait(display):
    w = Window("ctrl-c-final", display)
    rows = play_won_round(w)
    w.key("ctrl+c")
    wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
    # Inactive, the window still takes keys without ending: only closing it ends the run.
    w.type("x")
    w.wait_cells("the same rows, inactive", rows, caret=None)
    w.close()
    w.wait_exit(255)


def case_close_at_prompt(display):
    w = Window("close-prompt", display)
    w.close()
    w.wait_exit(255)
    w = Window("alt-f4-prompt", display)
    w.key("alt+F4")
    w.wait_exit(255)


def case_sigterm(display):
    """SIGTERM closes the window as its close button does: at a prompt, and once the window is
    inactive after Ctrl-C; the window goes and the program ends with 255, not by the signal."""
    w = Window("sigterm-prompt", display)
    w.line(NAMES[0])
    rows, cursor = headless(round_keys(NAMES[:1], []))
    w.wait_cells("the first name", rows, caret=cursor)
    w.process.send_signal(signal.SIGTERM)
    w.wait_exit(255)
    w = Window("sigterm-inactive", display)
    w.key("ctrl+c")
    wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
    w.process.send_signal(signal.SIGTERM)
    w.wait_exit(255)


def case_bad_token(display):
    w = Window("bad-token", display)
    keys = round_keys(NAMES, ["a"])
    for line in keys.splitlines():
        w.line(line)
    box = wait_until("the report box", lambda: run(
        "xdotool", "search", "--onlyvisible", "--name", "^Application Error$", check=False,
        env=w.env).stdout.split())[0]
    rows, _ = headless(keys)
    # Behind the box the window is still active, still painted, and takes no keys.
    if w.caption() != CAPTION:
        raise Failure(f"caption while the box is shown: {w.caption()!r}")
    # Moved off the window, the box uncovers cells that the window paints again while the box
    # waits.
    w.xdo("windowmove", box, "1500", "1200")
    w.wait_cells("the typed line behind the box", rows, caret=None)
    w.xdo("windowactivate", "--sync", box)
    w.key("Return")
    wait_until("the box to go", lambda: not run(
        "xdotool", "search", "--onlyvisible", "--name", "^Application Error$", check=False,
        env=w.env).stdout.strip())
    wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
    w.close()
    w.wait_exit(1)


def report_boxes(env):
    """The ids of the report boxes on the screen."""
    return run("xdotool", "search", "--onlyvisible", "--name", "^Application Error$",
               check=False, env=env).stdout.split()


def screen_geometry(w, window):
    """Where a window is on the screen, without its frame: left, top, width and height."""
    info = w.x("xwininfo", "-id", window).stdout
    return tuple(int(re.search(label + r": +(-?\d+)", info).group(1))
                 for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                               "Height"))


def click_title_bar_close(w, box):
    """Clicks the close button at the right end of the title bar that openbox puts on the box."""
    left, top, width, _ = screen_geometry(w, box)
    w.xdo("mousemove", str(left + width - 8), str(top - 10), "click", "1")


def click_ok(w, box):
    width, height = (int(n) for n in re.search(r"Geometry: (\d+)x(\d+)", w.xdo(
        "getwindowgeometry", box)).groups())
    w.xdo("mousemove", "--window", box, str(width - 45), str(height - 20), "click", "1")


# Every way the report box can be closed: its keys, its button, and the window manager's close.
BOX_CLOSINGS = [("return", lambda w, box: w.key("Return")),
                ("space", lambda w, box: w.key("space")),
                ("ok-click", click_ok),
                ("escape", lambda w, box: w.key("Escape")),
                ("alt-f4", lambda w, box: w.key("alt+F4")),
                ("wm-close", lambda w, box: w.x("wmctrl", "-i", "-c", box)),
                ("title-bar-close", click_title_bar_close)]


def case_report_box_closings(display):
    """However the report box is closed, it goes, the run stops with the report's exit code, and
    nothing is complained of on standard error (GTK's criticals included)."""
    failed = []
    for how, close_box in BOX_CLOSINGS:
        w = Window(f"box-{how}", display)
        try:
            for line in round_keys(NAMES, ["a"]).splitlines():
                w.line(line)
            box = wait_until("the report box", lambda: report_boxes(w.env))[0]
            w.xdo("windowactivate", "--sync", box)
            close_box(w, box)
            wait_until("the box to go", lambda: not report_boxes(w.env))
            wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
            w.close()
            w.wait_exit(1)
        except Failure as failure:
            failed.append(f"closed with {how}: {failure}")
        finally:
            if w.process.poll() is None:
                w.process.kill()
                w.process.wait()
    if failed:
        raise Failure("\n".join(failed))


def greek_locales():
    """A folder with the Greek locales, made once with localedef (for LOCPATH)."""
    folder = ARTIFACTS / "locales"
    for charset in ("UTF-8", "ISO-8859-7"):
        if not (folder / f"el_GR.{charset}").is_dir():
            folder.mkdir(exist_ok=True)
            run("localedef", "-i", "el_GR", "-f", charset, str(folder / f"el_GR.{charset}"))
    return folder


def icccm_names(w):
    """WM_NAME and WM_ICON_NAME, read by xprop in a locale that shows Greek."""
    output = run("xprop", "-id", w.id, "WM_NAME", "WM_ICON_NAME",
                 env=dict(w.env, LC_ALL="C.UTF-8")).stdout
    names = []
    for name in ("WM_NAME", "WM_ICON_NAME"):
        found = re.search(name + r'\(\w+\) = "(.*)"$', output, re.MULTILINE)
        names.append(found.group(1) if found else None)
    return names


def case_icccm_names(display):
    """In a locale with Greek letters, the window carries its caption in the ICCCM names as well
    as in _NET_WM_NAME, also once it changes; and the cells stay those of the headless display,
    whose numbers never follow the locale."""
    greek = f"LOCPATH={greek_locales()}"
    for locale, where in [("C.UTF-8", []), ("el_GR.UTF-8", [greek]),
                          ("el_GR.ISO-8859-7", [greek])]:
        # The locale is the program's alone: the tools read the window in their own.
        w = Window(f"names-{locale}", display,
                   command=["env", f"LC_ALL={locale}", *where, TRILIZA])
        if icccm_names(w) != [CAPTION, CAPTION]:
            raise Failure(f"in {locale}: WM_NAME and WM_ICON_NAME are {icccm_names(w)}")
        play_won_round(w)
        w.key("ctrl+c")
        wait_until(f"the inactive caption in the ICCCM names in {locale}",
                   lambda: icccm_names(w) == [INACTIVE, INACTIVE])
        w.close()
        w.wait_exit(255)


def case_view_and_size(display):
    w = Window("view", display)
    for name in NAMES:
        w.line(name)
    rows, cursor = headless(round_keys(NAMES, []))
    w.wait_cells("the first move prompt", rows, caret=cursor)
    full = w.size()
    if full != w.largest:
        raise Failure(f"the window opened at {full}, not at the whole screen {w.largest}")

    w.xdo("windowsize", "--usehints", w.id, "40", "12")
    small = (w.base[0] + 40 * w.cell[0], w.base[1] + 12 * w.cell[1])
    wait_until("40x12 cells", lambda: w.size() == small)
    size = (40, 12)
    w.wait_cells("the view from the top left", view(rows, (0, 0), size), *size)
    # The screen's text is on rows 0 to 7: each view checked shows some of it.
    steps = [("End", ["End"], (0, 40)), ("Down", ["Down"], (1, 40)),
             ("Ctrl+Home", ["ctrl+Home"], (0, 40)), ("Home", ["Home"], (0, 0)),
             ("Ctrl+Right", ["ctrl+Right"], (0, 20)),
             ("Page Down, Page Up and Down", ["Page_Down", "Page_Up", "Down"], (1, 20)),
             ("Ctrl+End", ["ctrl+End"], (13, 20))]
    for what, keys, origin in steps:
        w.key(*keys)
        w.wait_cells(f"the view after {what}", view(rows, origin, size), *size)

    # The wheel over the cells: three rows a step.
    w.xdo("mousemove", "--window", w.id, "50", "50")
    w.xdo("click", "--repeat", "3", "--delay", "30", "4")
    w.wait_cells("the view after three wheel steps up", view(rows, (4, 20), size), *size)
    w.xdo("click", "--repeat", "2", "--delay", "30", "4")
    w.wait_cells("the view after two more", view(rows, (0, 20), size), *size)
    # A click at the left end of the horizontal scroll bar moves its thumb there.
    width, height = small
    w.xdo("mousemove", "--window", w.id, "3", str(height - w.base[1] // 2))
    w.xdo("click", "1")
    w.wait_cells("the view after a click on the scroll bar", view(rows, (0, 0), size), *size)

    # None of the view keys reached the program: the move typed now is the first it sees.
    w.line("1 1")
    rows, cursor = headless(round_keys(NAMES, ["1 1"]))
    # The window never grows beyond the whole screen.
    w.xdo("windowsize", w.id, "3000", "3000")
    wait_until("the window to grow", lambda: w.size() != small)
    if w.size() != w.largest:
        raise Failure(f"asked for 3000x3000, the window is {w.size()}, at most {w.largest}")
    w.wait_cells("the whole screen after the first move", rows, caret=cursor)
    w.close()
    w.wait_exit(255)


def case_font_size(display):
    w = Window("font-size", display)
    cell = w.cell
    w.key("ctrl+plus")
    wait_until("larger cells", lambda: w.size_hints()[1][0] > cell[0])
    w.key("ctrl+minus")
    wait_until("the cells as before", lambda: w.size_hints()[1] == cell)
    w.wait_cells("no key reached the program", headless("")[0])
    w.line("Ann")
    rows, cursor = headless("Ann\n")
    w.wait_cells("the name after the font keys", rows, caret=cursor)
    w.close()
    w.wait_exit(255)


def numbers(output):
    return [int(n) for n in re.findall(r"-?\d+", output.split("=", 1)[1])]


def case_font_within_monitor(_display):
    """On a small screen the larger font never takes the window, frame included, nor its largest
    size beyond the work area: step by step, and after a burst of Ctrl+plus up to the largest
    font."""
    display, desktop = start_desktop("800x600x24")
    try:
        w = Window("font-small-screen", display)
        area_left, area_top, area_width, area_height = numbers(
            w.x("xprop", "-root", "_NET_WORKAREA").stdout)[:4]

        def framed():
            """The window with its frame (left, top, width, height) and the frame's own width
            and height."""
            left, top, width, height = screen_geometry(w, w.id)
            frame = numbers(w.x("xprop", "-id", w.id, "_NET_FRAME_EXTENTS").stdout)
            frame_size = (frame[0] + frame[1], frame[2] + frame[3])
            return (left - frame[0], top - frame[2], width + frame_size[0],
                    height + frame_size[1]), frame_size

        def inside():
            (left, top, width, height), frame_size = framed()
            largest = w.size_hints()[2]
            return (area_left <= left and left + width <= area_left + area_width
                    and area_top <= top and top + height <= area_top + area_height
                    and largest[0] + frame_size[0] <= area_width
                    and largest[1] + frame_size[1] <= area_height)

        def wait_inside(what):
            try:
                wait_until(what, inside)
            except Failure:
                raise Failure(f"{what}: the window with its frame is at {framed()[0]} (left, "
                              f"top, width, height), {w.size()} without it, at most "
                              f"{w.size_hints()[2]}; the work area is {area_width}x"
                              f"{area_height} at {area_left},{area_top}") from None

        wait_inside("the window inside the work area at the start")
        for press in range(1, 13):
            cell = w.size_hints()[1]
            w.key("ctrl+plus")
            wait_until("larger cells", lambda: w.size_hints()[1] != cell)
            wait_inside(f"the window inside the work area after {press} Ctrl+plus")
        # Ctrl+C after the burst: once the caption says so, every Ctrl+plus before it was taken.
        w.key(*["ctrl+plus"] * 30, "ctrl+c")
        wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
        wait_inside("the window inside the work area after 30 more")
        w.close()
        w.wait_exit(255)
    finally:
        stop_desktop(desktop)


def case_focus_and_caret(display):
    w = Window("focus", display)
    rows, cursor = headless("")
    w.wait_cells("the caret on the first prompt", rows, caret=cursor)
    other = subprocess.Popen(["xmessage", "-name", "other", "other window"], env=w.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        other_id = wait_until("the other window", lambda: run(
            "xdotool", "search", "--onlyvisible", "--name", "^other$", check=False,
            env=w.env).stdout.split())[0]
        w.xdo("windowactivate", "--sync", other_id)
        w.wait_cells("no caret without the focus", rows, caret=None)
        w.activate()
        w.wait_cells("the caret back with the focus", rows, caret=cursor)
    finally:
        other.kill()
        other.wait()
    w.close()
    w.wait_exit(255)


def case_scale_two(display):
    one = Window("scale-1", display)
    size_one = one.size()
    one.close()
    one.wait_exit(255)
    w = Window("scale-2", display, GDK_SCALE="2")
    if w.size() != (2 * size_one[0], 2 * size_one[1]):
        raise Failure(f"at scale 2 the window is {w.size()}, twice {size_one} expected")
    rows, cursor = headless("")
    w.wait_cells("the first prompt at scale 2", rows, scale=2, caret=cursor)
    w.picture(ARTIFACTS / "scale-2.png")
    w.close()
    w.wait_exit(255)


def case_installed(display):
    """Installed under a prefix of its own, the program finds its window module, and the menu
    entry's command starts the game in its window."""
    build = pathlib.Path(TRILIZA).parent
    with tempfile.TemporaryDirectory() as prefix:
        run("cmake", "--install", str(build), "--prefix", prefix)
        installed = pathlib.Path(prefix, "bin", "triliza")
        if not installed.exists():  # the program's own install rule lives with the package's
            installed.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(TRILIZA, installed)
        share = pathlib.Path(prefix, "share")
        for icon in ["scalable/apps/triliza.svg", "48x48/apps/triliza.png"]:
            if not (share / "icons/hicolor" / icon).exists():
                raise Failure(f"the icon {icon} was not installed")
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(share / "applications/triliza.desktop", encoding="utf-8")
        command = shlex.split(entry["Desktop Entry"]["Exec"])
        if command[0] != "triliza" or entry["Desktop Entry"]["Icon"] != "triliza":
            raise Failure(f"the menu entry runs {command} with the icon "
                          f"{entry['Desktop Entry']['Icon']}")
        # Away from the build tree: only the installed module can be found.
        w = Window("installed", display, command=[str(installed), *command[1:]])
        w.close()
        w.wait_exit(255)


def case_server_goes_away(_display):
    """On a server of its own: it goes away at a prompt, and the run ends as a close."""
    display, server = start_x_server()
    try:
        w = Window("server-gone", display, managed=False)
        server.terminate()
        server.wait(TIMEOUT)
        w.process.wait(TIMEOUT)
        if w.process.returncode != 255:
            raise Failure(f"exit code {w.process.returncode} after the server went away, "
                          f"expected 255: {w.process.stderr.read().decode()}")
    finally:
        if server.poll() is None:
            server.kill()


def server_gone_run(moment, own_bus):
    """Starts the program asking for the window on a server of its own and takes the server away
    at `moment`: "before" the program starts, a delay in seconds after its start, or once its
    "window" is shown; under a session bus of the run's own, or with none (GLib then starts one on
    the X display). Returns the exit code and what the program wrote."""
    display, server = start_x_server()
    try:
        env = window_env(display)
        if moment == "before":
            server.terminate()
            server.wait(TIMEOUT)
        command = (["dbus-run-session", "--"] if own_bus else []) + [TRILIZA, "--display=window"]
        program = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, env=env)
        RUNNING.append(program)
        if moment == "window":
            wait_until("the window", lambda: program.poll() is not None or run(
                "xdotool", "search", "--onlyvisible", "--class", "triliza", check=False,
                env=env).stdout.strip())
        elif moment != "before":
            time.sleep(moment)  # the moment taken, not a wait for anything
        server.terminate()
        server.wait(TIMEOUT)
        try:
            output = program.communicate(timeout=TIMEOUT)[0].decode()
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end when the server went away ({moment})")
        # Not the program's word: what a bus of the run's own says about itself, and what Xlib
        # prints itself of the garbage that a dead connection gives an extension.
        output = "".join(line for line in output.splitlines(keepends=True)
                         if not re.match(r"dbus-daemon\[\d+\]: |Xlib: ignoring invalid ", line))
        return program.returncode, output
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()


def case_server_gone_any_moment(_display):
    """Whenever the server goes away, the run ends one of two ways: refused (2, and the one line
    that says so) until GTK is up, closed (255, and nothing written) from then on, and closed
    once the window is shown; never a crash, GDK's exit 1 or the SIGTERM of a bus that went
    away with the server."""
    refusal = None
    failed = []
    for own_bus in (False, True):
        bus = "a session bus of its own" if own_bus else "no session bus"
        for moment in ("before", 0, 0.02, 0.05, 0.1, 0.2, 0.5, 1, "window"):
            code, output = server_gone_run(moment, own_bus)
            if moment == "before" and refusal is None and code == 2:
                refusal = output
            allowed = {"before": [2], "window": [255]}.get(moment, [2, 255])
            expected_output = {2: refusal, 255: ""}.get(code)
            if code not in allowed or output != expected_output:
                failed.append(f"with {bus}, gone {moment}: exit code {code} (expected "
                              f"{' or '.join(map(str, allowed))}), output {output!r}")
    if refusal is None or not refusal.startswith("triliza: "):
        failed.append(f"no refusal when the server was gone before the start: {refusal!r}")
    if failed:
        raise Failure("\n".join(failed))


CASES = {name[len("case_"):]: function for name, function in list(globals().items())
         if name.startswith("case_")}


def main():
    ensure_window_test_packages()
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    chosen = sys.argv[4:] or list(CASES)
    display, desktop = start_desktop()
    failed = []
    try:
        for name in chosen:
            started = time.monotonic()
            try:
                CASES[name](display)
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
        stop_desktop(desktop)
    print(f"{len(chosen) - len(failed)} of {len(chosen)} cases passed; pictures in {ARTIFACTS}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
