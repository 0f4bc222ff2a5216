#!/usr/bin/env python3
"""The desktop window against an empty GTK 3 window built the same way, on a private X server.

- Start-up: from starting the program until its window is first drawn; for triliza, drawn with
  the first prompt on it. Goal: at most 1.1 times the empty window drawing one line of text,
  since triliza too must start the fonts before its first prompt shows; the empty window without
  text is timed beside them, to tell what starting the fonts costs. A desktop session
  has a session bus, which the desktop's settings are read through: the programs get a private
  one, so that no program starts a bus of its own on the way, as it would without one.
- Waiting: CPU time and wake-ups (context switches of all its threads) of triliza during 10 s at
  a prompt, beside the empty window's over the same 10 s. Goal: under 1 ms, no wake-ups.
- Key to echo: from a key press (XTest, as xdotool sends it) until the window is drawn again,
  for triliza's echo at a prompt and for the empty window's redraw, a few keys to one and then to
  the other in turn, so that a drift of the machine falls on both alike. Goal: within 16 ms.

With --screen-reader, a screen reader listens: the accessibility bus runs (at-spi2-core), the
programs keep GTK's bridge to it, and bench/screen_reader.py (pyatspi) reads every window as it
is activated and fetches every change as it is announced. Without it the bridge is off, as on a
desktop without assistive tools.

Prints every figure with its anchor and the ratio. Exits with 1 when a goal is missed.
"""

import argparse
import os
import pathlib
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tools"))
import x_server  # noqa: E402

START_GOAL = 1.1
ECHO_KEYS_PER_TURN = 10
WAIT_CPU_GOAL_MS = 1.0
ECHO_GOAL_MS = 16.0


def start_x_server():
    try:
        return x_server.start_xvfb("1280x1024x24", 15)
    except RuntimeError as error:
        sys.exit(str(error))


def start_session_bus():
    """The address of a new session bus, and the bus daemon."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if not select.select([bus.stdout], [], [], 15)[0]:
        sys.exit("dbus-daemon did not start")
    address = bus.stdout.readline().decode().strip()
    if not address:
        sys.exit("dbus-daemon gave no address")
    return address, bus


def start_screen_reader():
    """The accessibility bus, started through the session bus, and a screen reader on it."""
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                                 "--a11y=1"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    reader = subprocess.Popen(["/usr/bin/python3", str(pathlib.Path(__file__).parent /
                                                       "screen_reader.py")],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if not select.select([reader.stdout], [], [], 15)[0] or not reader.stdout.readline():
        sys.exit("the screen reader did not start on the accessibility bus")
    return [reader, launcher]


def start(probe, command, text):
    """Nanoseconds until the first window is drawn, its id and the program's pid."""
    result = subprocess.run([probe, "start", *(["--text"] if text else []), *command],
                            capture_output=True, text=True, check=True)
    nanoseconds, window, pid = result.stdout.split()
    return int(nanoseconds), window, int(pid)


def stop(pid):
    try:
        os.kill(pid, 15)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass


def usage(pid):
    """CPU nanoseconds and context switches of every thread of the process so far."""
    cpu = switches = 0
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        cpu += int((task / "schedstat").read_text().split()[0])
        for line in (task / "status").read_text().splitlines():
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    return cpu, switches


def median_ms(values):
    return statistics.median(values) / 1e6


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(root / "build"), help="build directory")
    parser.add_argument("--runs", type=int, default=30, help="start-ups of each program")
    parser.add_argument("--keys", type=int, default=100, help="key presses timed")
    parser.add_argument("--no-build", action="store_true", help="use the programs as built")
    parser.add_argument("--screen-reader", action="store_true",
                        help="with a screen reader listening on the accessibility bus")
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    if not args.no_build:
        subprocess.run(["cmake", "--build", build, "--target", "triliza", "triliza_desktop",
                        "bench_empty_window", "bench_window_probe"], check=True,
                       stdout=subprocess.DEVNULL)
    probe = str(build / "bench" / "bench_window_probe")
    programs = {"triliza": [str(build / "triliza"), "--display=window"],
                "empty": [str(build / "bench" / "bench_empty_window")],
                "text": [str(build / "bench" / "bench_empty_window"), "--text"]}

    display, server = start_x_server()
    bus_address, bus = start_session_bus()
    os.environ.update(DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1",
                      DBUS_SESSION_BUS_ADDRESS=bus_address)
    os.environ.pop("WAYLAND_DISPLAY", None)
    daemons = [bus, server]
    if args.screen_reader:
        del os.environ["NO_AT_BRIDGE"]
        daemons[:0] = start_screen_reader()
    missed = []
    try:
        # Start-up, interleaved, after a few runs that warm the caches.
        times = {name: [] for name in programs}
        for run in range(args.runs + 3):
            for name, command in programs.items():
                nanoseconds, _, pid = start(probe, command, text=name != "empty")
                stop(pid)
                if run >= 3:
                    times[name].append(nanoseconds)
        first, anchor = median_ms(times["triliza"]), median_ms(times["text"])
        empty = median_ms(times["empty"])
        ratio = first / anchor
        print(f"start-up to first drawn, medians of {args.runs} runs: triliza {first:.1f} ms "
              f"(first prompt), empty GTK window with a line of text {anchor:.1f} ms, ratio "
              f"{ratio:.2f} (goal {START_GOAL}); the empty window without text {empty:.1f} ms, "
              f"ratio {first / empty:.2f}")
        if ratio > START_GOAL:
            missed.append("start-up")

        # Waiting at the first prompt, both programs over the same 10 s.
        started = {name: start(probe, command, text=name == "triliza")
                   for name, command in programs.items() if name != "text"}
        time.sleep(1)  # both settled: drawn, focused or not, idle
        before = {name: usage(pid) for name, (_, _, pid) in started.items()}
        time.sleep(10)
        after = {name: usage(pid) for name, (_, _, pid) in started.items()}
        cpu = {name: (after[name][0] - before[name][0]) / 1e6 for name in started}
        wakes = {name: after[name][1] - before[name][1] for name in started}
        print(f"10 s waiting at a prompt: triliza {cpu['triliza']:.3f} ms CPU, "
              f"{wakes['triliza']} wake-ups; empty GTK window {cpu['empty']:.3f} ms CPU, "
              f"{wakes['empty']} wake-ups (goal under {WAIT_CPU_GOAL_MS} ms, no wake-ups)")
        if cpu["triliza"] >= WAIT_CPU_GOAL_MS or wakes["triliza"] > 0:
            missed.append("waiting")

        # Key to echo: a letter, then Backspace, in turn, at the first prompt; a few keys to each
        # program in turn, the order turning from one round of turns to the next.
        echoes = {name: [] for name in started}
        order = list(started.items())
        for turn in range(max(1, args.keys // ECHO_KEYS_PER_TURN)):
            for name, (_, window, _) in order[turn % 2:] + order[:turn % 2]:
                result = subprocess.run([probe, "keys", window, str(ECHO_KEYS_PER_TURN)],
                                        capture_output=True, text=True)
                if result.returncode != 0:
                    sys.exit(f"{name}: {result.stderr.strip()}")
                echoes[name] += [int(line) for line in result.stdout.split()]
        for values in echoes.values():
            values.sort()
        for _, _, pid in started.values():
            stop(pid)
        echo, anchor = median_ms(echoes["triliza"]), median_ms(echoes["empty"])
        p90 = echoes["triliza"][int(len(echoes["triliza"]) * 0.9)] / 1e6
        print(f"key to echo drawn: triliza median {echo:.2f} ms (p90 {p90:.2f}, max "
              f"{echoes['triliza'][-1] / 1e6:.2f}), empty GTK window redraw {anchor:.2f} ms; "
              f"ratio {echo / anchor:.2f}; goal within {ECHO_GOAL_MS} ms")
        if p90 > ECHO_GOAL_MS:
            missed.append("key to echo")
    finally:
        for daemon in daemons:
            daemon.terminate()
            daemon.wait()
    if missed:
        print("missed: " + ", ".join(missed))
        sys.exit(1)


if __name__ == "__main__":
    main()
