#!/usr/bin/env python3
"""The desktop window end to end, in what only it has: a private X server (Xvfb) with openbox,
keys typed with xdotool, captions read with xprop, the cells read back from pictures of the window
and compared with what the headless display shows for the same keys. The rounds, the stops and
the failure report that every display shares are in tests/contract/; here are the Greek layout's
dead keys, Ctrl-C at the final key wait, Alt+F4, SIGTERM, every way of closing the report's box,
the caption's ICCCM names in other locales, the view and the window's size, the font keys and the
window inside a small monitor, the focus and the caret, a scale of two, the installed program and
a server that goes away, at a prompt and at any moment of the start.
Every case first proves that its window appeared.

Usage: xvfb_e2e.py TRILIZA READ_CELLS ARTIFACTS_DIR [CASE...]
"""

import configparser
import dataclasses
import pathlib
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from desktop_window import RUNNING, Desktop, Window, end_running
from window_rounds import (CAPTION, INACTIVE, NAMES, ROOT, TIMEOUT, WIN_MOVES, Failure,
                           ensure_window_test_packages, headless, round_keys, run, wait_until)

sys.path.insert(0, str(ROOT / "tools"))
import x_server  # noqa: E402

# "Νίκος" and "Άρης" on the Greek layout, the accented letters through the dead key.
GREEK_NAMES = [("Νίκος", ["Greek_NU", "dead_acute", "Greek_iota", "Greek_kappa",
                          "Greek_omicron", "Greek_finalsmallsigma"]),
               ("Άρης", ["dead_acute", "Greek_ALPHA", "Greek_rho", "Greek_eta",
                         "Greek_finalsmallsigma"])]


def start_x_server(screen="2560x1600x24"):
    """Xvfb on a free display number, kept alive between clients; returns it and its process."""
    try:
        return x_server.start_xvfb(screen, TIMEOUT)
    except RuntimeError as error:
        raise Failure(str(error)) from None


def start_window_manager(display):
    try:
        return x_server.start_window_manager(display, TIMEOUT)
    except RuntimeError as error:
        raise Failure(str(error)) from None


def start_desktop(screen="2560x1600x24"):
    """An X server with openbox managing its windows; returns the display and both processes,
    for stop_desktop."""
    display, server = start_x_server(screen)
    try:
        manager = start_window_manager(display)
    except Failure:
        stop_desktop((server,))
        raise
    return display, (manager, server)


def stop_desktop(processes):
    for process in processes:
        process.terminate()
        process.wait()


def reference(desktop, keys):
    """The rows and the cursor that the headless display shows for the same keys."""
    return headless(desktop.triliza, keys)


def view(rows, origin, size):
    """The part of 80x25 rows that a view from `origin` (row, column) of `size` shows."""
    top, left = origin
    columns, count = size
    return [(rows[r] if r < len(rows) else "")[left:left + columns].rstrip()
            for r in range(top, top + count)]


# The cases. Each gets the desktop and returns normally or raises Failure.

def play_won_round(w):
    """Types a whole won round and waits for its cells at the final key wait; returns them."""
    keys = round_keys(NAMES, WIN_MOVES)
    for line in keys.splitlines():
        w.line(line)
    rows, _ = reference(w.desktop, keys)
    w.wait_cells("the won round at the final key wait", rows)
    return rows


def case_greek_dead_keys(desktop):
    w = Window("greek", desktop)
    w.x("setxkbmap", "-layout", "us,gr")
    try:
        for _, keys in GREEK_NAMES:
            w.key(*keys, "Return")
    finally:
        w.x("setxkbmap", "-layout", "us")
    rows, cursor = reference(desktop, round_keys([name for name, _ in GREEK_NAMES], []))
    w.wait_cells("the Greek names", rows, caret=cursor)
    w.picture(desktop.artifacts / "greek-names.png")
    w.close()
    w.wait_exit(255)


def case_ctrl_c_at_final_wait(desktop):
    w = Window("ctrl-c-final", desktop)
    rows = play_won_round(w)
    w.key("ctrl+c")
    wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
    # Inactive, the window still takes keys without ending: only closing it ends the run.
    w.type("x")
    w.wait_cells("the same rows, inactive", rows, caret=None)
    w.close()
    w.wait_exit(255)


def case_alt_f4_at_prompt(desktop):
    w = Window("alt-f4-prompt", desktop)
    w.key("alt+F4")
    w.wait_exit(255)


def case_sigterm(desktop):
    """SIGTERM closes the window as its close button does: at a prompt, and once the window is
    inactive after Ctrl-C; the window goes and the program ends with 255, not by the signal."""
    w = Window("sigterm-prompt", desktop)
    w.line(NAMES[0])
    rows, cursor = reference(desktop, round_keys(NAMES[:1], []))
    w.wait_cells("the first name", rows, caret=cursor)
    w.process.send_signal(signal.SIGTERM)
    w.wait_exit(255)
    w = Window("sigterm-inactive", desktop)
    w.key("ctrl+c")
    wait_until("the inactive caption", lambda: w.caption() == INACTIVE)
    w.process.send_signal(signal.SIGTERM)
    w.wait_exit(255)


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


def case_report_box_closings(desktop):
    """However the report box is closed, it goes, the run stops with the report's exit code, and
    nothing is complained of on standard error (GTK's criticals included)."""
    failed = []
    for how, close_box in BOX_CLOSINGS:
        w = Window(f"box-{how}", desktop)
        try:
            for line in round_keys(NAMES, ["a"]).splitlines():
                w.line(line)
            box = wait_until("the report box", w.message_boxes)[0]
            w.xdo("windowactivate", "--sync", box)
            close_box(w, box)
            wait_until("the box to go", lambda: not w.message_boxes())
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


def greek_locales(artifacts):
    """A folder with the Greek locales, made once with localedef (for LOCPATH)."""
    folder = artifacts / "locales"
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


def case_icccm_names(desktop):
    """In a locale with Greek letters, the window carries its caption in the ICCCM names as well
    as in _NET_WM_NAME, also once it changes; and the cells stay those of the headless display,
    whose numbers never follow the locale."""
    greek = f"LOCPATH={greek_locales(desktop.artifacts)}"
    for locale, where in [("C.UTF-8", []), ("el_GR.UTF-8", [greek]),
                          ("el_GR.ISO-8859-7", [greek])]:
        # The locale is the program's alone: the tools read the window in their own.
        w = Window(f"names-{locale}", desktop,
                   command=["env", f"LC_ALL={locale}", *where, desktop.triliza])
        if icccm_names(w) != [CAPTION, CAPTION]:
            raise Failure(f"in {locale}: WM_NAME and WM_ICON_NAME are {icccm_names(w)}")
        play_won_round(w)
        w.key("ctrl+c")
        wait_until(f"the inactive caption in the ICCCM names in {locale}",
                   lambda: icccm_names(w) == [INACTIVE, INACTIVE])
        w.close()
        w.wait_exit(255)


def case_view_and_size(desktop):
    w = Window("view", desktop)
    for name in NAMES:
        w.line(name)
    rows, cursor = reference(w.desktop, round_keys(NAMES, []))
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
    rows, cursor = reference(w.desktop, round_keys(NAMES, ["1 1"]))
    # The window never grows beyond the whole screen.
    w.xdo("windowsize", w.id, "3000", "3000")
    wait_until("the window to grow", lambda: w.size() != small)
    if w.size() != w.largest:
        raise Failure(f"asked for 3000x3000, the window is {w.size()}, at most {w.largest}")
    w.wait_cells("the whole screen after the first move", rows, caret=cursor)
    w.close()
    w.wait_exit(255)


def case_font_size(desktop):
    w = Window("font-size", desktop)
    cell = w.cell
    w.key("ctrl+plus")
    wait_until("larger cells", lambda: w.size_hints()[1][0] > cell[0])
    w.key("ctrl+minus")
    wait_until("the cells as before", lambda: w.size_hints()[1] == cell)
    w.wait_cells("no key reached the program", reference(desktop, "")[0])
    w.line("Ann")
    rows, cursor = reference(desktop, "Ann\n")
    w.wait_cells("the name after the font keys", rows, caret=cursor)
    w.close()
    w.wait_exit(255)


def numbers(output):
    return [int(n) for n in re.findall(r"-?\d+", output.split("=", 1)[1])]


def case_font_within_monitor(desktop):
    """On a small screen the larger font never takes the window, frame included, nor its largest
    size beyond the work area: step by step, and after a burst of Ctrl+plus up to the largest
    font."""
    display, processes = start_desktop("800x600x24")
    try:
        w = Window("font-small-screen", dataclasses.replace(desktop, display=display))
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
        stop_desktop(processes)


def case_focus_and_caret(desktop):
    w = Window("focus", desktop)
    rows, cursor = reference(desktop, "")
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


def case_scale_two(desktop):
    one = Window("scale-1", desktop)
    size_one = one.size()
    one.close()
    one.wait_exit(255)
    w = Window("scale-2", desktop, GDK_SCALE="2")
    if w.size() != (2 * size_one[0], 2 * size_one[1]):
        raise Failure(f"at scale 2 the window is {w.size()}, twice {size_one} expected")
    rows, cursor = reference(desktop, "")
    w.wait_cells("the first prompt at scale 2", rows, scale=2, caret=cursor)
    w.picture(desktop.artifacts / "scale-2.png")
    w.close()
    w.wait_exit(255)


def case_installed(desktop):
    """Installed under a prefix of its own, the program finds its window module, and the menu
    entry's command starts the game in its window."""
    build = pathlib.Path(desktop.triliza).parent
    with tempfile.TemporaryDirectory() as prefix:
        run("cmake", "--install", str(build), "--prefix", prefix)
        installed = pathlib.Path(prefix, "bin", "triliza")
        if not installed.exists():  # the program's own install rule lives with the package's
            installed.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(desktop.triliza, installed)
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
        w = Window("installed", desktop, command=[str(installed), *command[1:]])
        w.close()
        w.wait_exit(255)


def case_server_goes_away(desktop):
    """On a server of its own: it goes away at a prompt, and the run ends as a close."""
    display, server = start_x_server()
    try:
        w = Window("server-gone", dataclasses.replace(desktop, display=display), managed=False)
        server.terminate()
        server.wait(TIMEOUT)
        w.process.wait(TIMEOUT)
        if w.process.returncode != 255:
            raise Failure(f"exit code {w.process.returncode} after the server went away, "
                          f"expected 255: {w.process.stderr.read().decode()}")
    finally:
        if server.poll() is None:
            server.kill()


def server_gone_run(desktop, moment, own_bus):
    """Starts the program asking for the window on a server of its own and takes the server away
    at `moment`: "before" the program starts, a delay in seconds after its start, or once its
    "window" is shown; under a session bus of the run's own, or with none (GLib then starts one on
    the X display). Returns the exit code and what the program wrote."""
    display, server = start_x_server()
    try:
        env = dataclasses.replace(desktop, display=display).env()
        if moment == "before":
            server.terminate()
            server.wait(TIMEOUT)
        command = (["dbus-run-session", "--"] if own_bus else []) + [desktop.triliza, "--display=window"]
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


def case_server_gone_any_moment(desktop):
    """Whenever the server goes away, the run ends one of two ways: refused (2, and the one line
    that says so) until GTK is up, closed (255, and nothing written) from then on, and closed
    once the window is shown; never a crash, GDK's exit 1 or the SIGTERM of a bus that went
    away with the server."""
    refusal = None
    failed = []
    for own_bus in (False, True):
        bus = "a session bus of its own" if own_bus else "no session bus"
        for moment in ("before", 0, 0.02, 0.05, 0.1, 0.2, 0.5, 1, "window"):
            code, output = server_gone_run(desktop, moment, own_bus)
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
    triliza, read_cells, artifacts = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    artifacts.mkdir(parents=True, exist_ok=True)
    chosen = sys.argv[4:] or list(CASES)
    display, processes = start_desktop()
    desktop = Desktop(display, triliza, read_cells, artifacts)
    failed = []
    try:
        for name in chosen:
            started = time.monotonic()
            try:
                CASES[name](desktop)
                print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
            except Failure as failure:
                failed.append(name)
                print(f"FAIL {name}: {failure}", flush=True)
            end_running()
    finally:
        stop_desktop(processes)
    print(f"{len(chosen) - len(failed)} of {len(chosen)} cases passed; pictures in {artifacts}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
