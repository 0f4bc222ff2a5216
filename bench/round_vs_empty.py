#!/usr/bin/env python3
"""A whole nine-move round on the headless display against a program that does nothing.

Both programs are started the same number of times, interleaved, with the same standard input
and output, each by bench_measure_run, which times it and reads its peak memory. Reports the
median wall time and the peak memory (max RSS) of each and their ratios; the goal is a round that
costs at most 1.1 times the empty program in both. The peak is read two ways: wait4's ru_maxrss
of the timed runs, which the kernel adds up from per-processor counters only roughly, and the
exact VmHWM of as many runs again, each stopped at its exit for it (bench_measure_run
--exact-peak); both must meet the goal. `triliza --version` runs beside them, to tell
the cost of starting the program (its libraries and their start-up) from that of the round.
Exits with 1 when a ratio misses the goal.
"""

import argparse
import pathlib
import statistics
import subprocess
import sys
import tempfile

GOAL = 1.1

# Two names, then nine moves that fill the board without a line, then the key at the end.
KEYS = "Ann\nBob\n1 1\n1 2\n1 3\n2 2\n2 1\n2 3\n3 2\n3 1\n3 3\n\n"
DRAW = "ΙΣΟΠΑΛΙΑ"


def run_once(measure, command, keys_path, exact_peak=False):
    """Wall time in seconds and max RSS in KiB of one run; fails on a non-zero exit."""
    options = ["--exact-peak"] if exact_peak else []
    result = subprocess.run([measure, *options, keys_path, *command], capture_output=True,
                            text=True, check=True)
    wall_ns, peak_kib, exit_code = (int(field) for field in result.stdout.split())
    if exit_code != 0:
        sys.exit(f"{command[0]} exited with {exit_code}")
    return wall_ns / 1e9, peak_kib


def check_round(command, keys_path):
    with open(keys_path, "rb") as keys:
        result = subprocess.run(command, stdin=keys, capture_output=True, check=False)
    output = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0 or DRAW not in output:
        sys.exit(f"the scripted round did not end in a draw (exit {result.returncode}):\n{output}")


def summary(name, walls, peaks, exact_peaks):
    walls_ms = sorted(w * 1000 for w in walls)
    p90 = walls_ms[int(len(walls_ms) * 0.9)]
    print(f"{name:6} wall median {statistics.median(walls_ms):7.3f} ms"
          f"  (min {walls_ms[0]:.3f}, p90 {p90:.3f})"
          f"   max RSS median {statistics.median(peaks):6.0f} KiB  (max {max(peaks)})"
          f"   exact peak median {statistics.median(exact_peaks):6.0f} KiB"
          f"  (max {max(exact_peaks)})")
    return (statistics.median(walls_ms), statistics.median(peaks),
            statistics.median(exact_peaks))


def verdict(ratio):
    return "met" if ratio <= GOAL else "missed"


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(root / "build"), help="build directory")
    parser.add_argument("--runs", type=int, default=200, help="runs of each program")
    parser.add_argument("--no-build", action="store_true", help="use the programs as built")
    args = parser.parse_args()

    build = pathlib.Path(args.build)
    if not args.no_build:
        targets = ["triliza", "bench_empty", "bench_measure_run"]
        subprocess.run(["cmake", "--build", build, "--target", *targets], check=True,
                       stdout=subprocess.DEVNULL)
    round_command = [str(build / "triliza"), "--display=headless"]
    startup_command = [str(build / "triliza"), "--version"]
    empty_command = [str(build / "bench" / "bench_empty")]
    measure = str(build / "bench" / "bench_measure_run")

    with tempfile.TemporaryDirectory() as scratch:
        keys_path = pathlib.Path(scratch) / "keys"
        keys_path.write_text(KEYS, encoding="utf-8")
        check_round(round_command, keys_path)
        commands = {"round": round_command, "empty": empty_command, "start": startup_command}
        for _ in range(10):  # warm the page cache and the dynamic loader's files
            for command in commands.values():
                run_once(measure, command, keys_path)

        samples = {name: ([], [], []) for name in commands}
        names = list(commands)
        for i in range(args.runs):
            # Rotate which program goes first, so none always follows the same one.
            for name in names[i % 3:] + names[:i % 3]:
                wall, peak = run_once(measure, commands[name], keys_path)
                samples[name][0].append(wall)
                samples[name][1].append(peak)
                samples[name][2].append(run_once(measure, commands[name], keys_path, True)[1])

    print(f"{args.runs} runs of each, interleaved")
    round_wall, round_peak, round_exact = summary("round", *samples["round"])
    empty_wall, empty_peak, empty_exact = summary("empty", *samples["empty"])
    start_wall, start_peak, start_exact = summary("start", *samples["start"])
    wall_ratio = round_wall / empty_wall
    peak_ratio = round_peak / empty_peak
    exact_ratio = round_exact / empty_exact
    print(f"ratio  wall {wall_ratio:.2f} ({verdict(wall_ratio)})"
          f"   max RSS {peak_ratio:.2f} ({verdict(peak_ratio)})"
          f"   exact peak {exact_ratio:.2f} ({verdict(exact_ratio)})   goal <= {GOAL}")
    print(f"start-up alone (triliza --version) against the empty program: wall"
          f" {start_wall / empty_wall:.2f}, max RSS {start_peak / empty_peak:.2f},"
          f" exact peak {start_exact / empty_exact:.2f}; the round against start-up alone:"
          f" wall {round_wall / start_wall:.2f}, max RSS {round_peak / start_peak:.2f},"
          f" exact peak {round_exact / start_exact:.2f}")
    return 0 if max(wall_ratio, peak_ratio, exact_ratio) <= GOAL else 1


if __name__ == "__main__":
    sys.exit(main())
