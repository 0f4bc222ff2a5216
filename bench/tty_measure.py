#!/usr/bin/env python3
"""What the text-terminal display costs, each figure beside its anchor measured in the same run.

Every program runs on a pseudo-terminal of 80 x 26 that this script holds the other end of, so
that every byte the program sends is counted and every key's echo is timed where it arrives.

  - bytes for one typed and echoed key, per TERM; anchor: the key's own bytes;
  - bytes for a whole nine-move round, start-up to the closing banner, per TERM; anchor: the same
    round on bench_plain_writer, which writes every changed row whole;
  - CPU time per typed key and the time from a key to its echo (the typed character arriving),
    against bench_ncurses_echo, the least a program pays whose echo goes through ncurses (a key
    put on its window, then one refresh; goal: at most 1.1x in each); beside them, the same
    figures for bench_raw_echo, a raw-mode program that writes each key straight back, the floor
    of any program at all. Each key goes to every program in turn, and the medians over all keys
    are compared;
  - CPU time while the program waits at a prompt (goal: under 5 ms in 10 s).

A program counts as settled when it sleeps and nothing more has come from it for 30 ms. Exits
with 1 when a goal is missed.
"""
import argparse
import fcntl
import os
import select
import statistics
import struct
import subprocess
import termios
import time

ROUND_LINES = [b"Ann", b"Bob", b"1 1", b"1 2", b"1 3", b"2 2", b"2 1", b"2 3", b"3 2", b"3 1",
               b"3 3"]
PROMPT = "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ".encode()
BANNER = "ΟΛΟΚΛΗΡΩΣΗ".encode()
QUIET_SECONDS = 0.03
TIMEOUT_SECONDS = 20


class Program:
    """One program on a pseudo-terminal of its own; counts what it writes."""

    def __init__(self, argv, term):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 26, 80, 0, 0))
        env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8")
        self.process = subprocess.Popen(
            argv, stdin=slave, stdout=slave, stderr=slave, env=env, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.master = master
        self.output = bytearray()

    def read_for(self, seconds, first_only=False):
        """Reads what arrives within `seconds` (or until something came, with `first_only`);
        the time the first byte came, or None."""
        first = None
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                return first
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return first
            if first is None:
                first = time.monotonic()
            self.output += chunk
            if first_only:
                return first

    def sleeping(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "S"

    def settle(self):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            before = len(self.output)
            self.read_for(QUIET_SECONDS)
            if len(self.output) == before and self.sleeping():
                return
        raise SystemExit(f"{self.process.args[0]} did not settle")

    def wait_for(self, text):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while text not in self.output:
            if time.monotonic() > deadline:
                raise SystemExit(f"{self.process.args[0]} never showed {text.decode()!r}")
            self.read_for(0.05)
        self.settle()

    def type(self, key, echo=None):
        """Types one key and waits until the program has settled; the time until `echo` came
        (or anything, without `echo`)."""
        start = len(self.output)
        sent = time.monotonic()
        os.write(self.master, key)
        arrived = None
        deadline = sent + TIMEOUT_SECONDS
        while arrived is None and time.monotonic() < deadline:
            came = self.read_for(deadline - time.monotonic(), first_only=True)
            if came is not None and (echo is None or echo in self.output[start:]):
                arrived = came
        self.settle()
        return None if arrived is None else arrived - sent

    def cpu_ns(self):
        with open(f"/proc/{self.process.pid}/schedstat") as stat:
            return int(stat.read().split()[0])

    def close(self, key):
        try:
            os.write(self.master, key)
            self.process.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        os.close(self.master)


def ratio(value, anchor):
    return f"{value / anchor:.2f}x" if anchor else "n/a"


def within(value, anchor, goal):
    """Whether `value` is at most `goal` times `anchor`."""
    return value <= goal * anchor


def round_bytes(argv, term, close_key):
    program = Program(argv, term)
    program.wait_for(PROMPT)
    for line in ROUND_LINES:
        for byte in line:
            program.type(bytes([byte]))
        program.type(b"\r")
    if BANNER not in program.output:
        raise SystemExit(f"{argv[0]} did not reach the closing banner")
    count = len(program.output)
    program.close(close_key)
    return count


def echo_bytes(triliza, term):
    program = Program([triliza], term)
    program.wait_for(PROMPT)
    before = len(program.output)
    program.type(b"a")
    count = len(program.output) - before
    program.close(b"\x1b[21~")
    return count


def key_costs(programs, term, batches, keys_per_batch):
    """CPU per key and the key-to-echo times of each program (label, argv, the text it shows when
    ready, the key that ends it), medians over every key.

    Each key goes to every program in turn, so that they are measured moments apart: on a shared
    machine the cost of waking up after a pause drifts by more than the differences being
    measured, and keys this close together see the same drift. The order turns from batch to
    batch.
    """
    running = []
    closing = {}
    for label, argv, ready, close_key in programs:
        program = Program(argv, term)
        program.wait_for(ready)
        running.append((label, program))
        closing[label] = close_key
    cpu = {label: [] for label, _ in running}
    latency = {label: [] for label, _ in running}
    # Each batch types half its keys and takes them back, so that the line never fills up.
    keys = [b"a"] * (keys_per_batch // 2) + [b"\x7f"] * (keys_per_batch // 2)
    for batch in range(batches):
        turn = batch % len(running)
        order = running[turn:] + running[:turn]
        for key in keys:
            for label, program in order:
                start = program.cpu_ns()
                # The time until the typed character itself shows, for the keys that type one.
                took = program.type(key, echo=key if key != b"\x7f" else None)
                cpu[label].append(program.cpu_ns() - start)
                if took is not None and key != b"\x7f":
                    latency[label].append(took)
    for label, program in running:
        program.close(closing[label])
    return ({label: statistics.median(values) / 1000 for label, values in cpu.items()},
            {label: statistics.median(values) * 1e6 for label, values in latency.items()})


def idle_cpu_us(triliza, term, seconds):
    program = Program([triliza], term)
    program.wait_for(PROMPT)
    start = program.cpu_ns()
    program.read_for(seconds)
    used = (program.cpu_ns() - start) / 1000
    program.close(b"\x1b[21~")
    return used


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--triliza", required=True)
    parser.add_argument("--raw-echo", required=True)
    parser.add_argument("--plain-writer", required=True)
    parser.add_argument("--ncurses-echo", required=True)
    parser.add_argument("--terms", default="xterm-256color,tmux-256color,screen,linux,vt100")
    parser.add_argument("--cpu-term", default="tmux-256color")
    parser.add_argument("--batches", type=int, default=10)
    parser.add_argument("--keys-per-batch", type=int, default=40)
    parser.add_argument("--idle-seconds", type=float, default=10)
    args = parser.parse_args()

    print(f"{'TERM':<16} {'echoed key':>10} {'anchor':>6} {'ratio':>6}   "
          f"{'round':>6} {'plain':>6} {'ratio':>6}")
    for term in args.terms.split(","):
        echo = echo_bytes(args.triliza, term)
        ours = round_bytes([args.triliza], term, b"\x1b[21~")
        plain = round_bytes([args.plain_writer], term, b"x")
        print(f"{term:<16} {echo:>10} {1:>6} {ratio(echo, 1):>6}   "
              f"{ours:>6} {plain:>6} {ratio(ours, plain):>6}")
    print("(bytes sent to the terminal; the round from start-up to the closing banner, against "
          "bench_plain_writer)")

    cpu, latency = key_costs([("ours", [args.triliza], PROMPT, b"\x1b[21~"),
                              ("anchor", [args.ncurses_echo], b"ready", b"\x04"),
                              ("raw", [args.raw_echo], b"ready", b"\x04")],
                             args.cpu_term, args.batches, args.keys_per_batch)
    missed = []
    print(f"CPU per typed key (TERM={args.cpu_term}): {cpu['ours']:.1f} us, ncurses echo "
          f"{cpu['anchor']:.1f} us: {ratio(cpu['ours'], cpu['anchor'])} (goal: at most 1.1x)")
    if not within(cpu["ours"], cpu["anchor"], 1.1):
        missed.append("CPU per typed key")
    print(f"key-to-echo latency: {latency['ours']:.0f} us, ncurses echo "
          f"{latency['anchor']:.0f} us: {ratio(latency['ours'], latency['anchor'])} "
          "(goal: at most 1.1x)")
    if not within(latency["ours"], latency["anchor"], 1.1):
        missed.append("key-to-echo latency")
    print(f"the floor of any program, a raw echo: CPU {cpu['raw']:.1f} us, latency "
          f"{latency['raw']:.0f} us; triliza against it: CPU {ratio(cpu['ours'], cpu['raw'])}, "
          f"latency {ratio(latency['ours'], latency['raw'])}; the ncurses echo against it: CPU "
          f"{ratio(cpu['anchor'], cpu['raw'])}, latency {ratio(latency['anchor'], latency['raw'])}")
    if args.idle_seconds > 0:
        idle = idle_cpu_us(args.triliza, args.cpu_term, args.idle_seconds)
        print(f"CPU while waiting {args.idle_seconds:g} s at a prompt: {idle:.0f} us "
              "(goal: under 5000 us)")
        if idle >= 5000:
            missed.append("CPU while waiting")
    if missed:
        print("goals missed: " + ", ".join(missed))
        raise SystemExit(1)


if __name__ == "__main__":
    main()
