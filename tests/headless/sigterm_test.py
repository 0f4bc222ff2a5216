#!/usr/bin/env python3
"""SIGTERM closes the headless window as the end of its keys does: the process is not killed by
the signal, the window is written as it was last shown, and the exit code is that of a close (255
while the program runs, the run's own once the window is inactive). The keys come on a pipe that
stays open, and the signal is sent once the program has read them all and sleeps in its key wait.

Usage: sigterm_test.py TRILIZA
"""

import fcntl
import os
import signal
import struct
import subprocess
import sys
import termios
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from polling import wait_until  # noqa: E402

TRILIZA = sys.argv[1]
TIMEOUT = 10

CASES = [
    # (what, keys typed before the signal, exit code)
    ("at the second name", "Ann\n", 255),
    ("in the middle of the round", "Ann\nBob\n1 1\n2 2\n", 255),
    ("at the key after a won round", "Ann\nBob\n1 1\n2 1\n1 2\n2 2\n1 3\n", 255),
    ("inactive after a failure report", "Ann\nBob\n1 x\n", 1),
]


def unread_bytes(write_end):
    return struct.unpack("i", fcntl.ioctl(write_end, termios.FIONREAD, b"\0" * 4))[0]


def state(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0]


def closed_input_run(keys):
    """What the same keys give when the input ends there: the window closed at the same place."""
    result = subprocess.run([TRILIZA, "--display=headless"], input=keys.encode(),
                            capture_output=True, timeout=TIMEOUT)
    return result.returncode, result.stdout.decode()


def signalled_run(keys):
    read_end, write_end = os.pipe()
    process = subprocess.Popen([TRILIZA, "--display=headless"], stdin=read_end,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(read_end)
    try:
        os.write(write_end, keys.encode())
        # Every key read, and the program asleep: it waits for the next key, with the pipe open.
        wait_until("the keys are read", lambda: unread_bytes(write_end) == 0, TIMEOUT)
        wait_until("the program waits", lambda: process.poll() is not None or
                   state(process.pid) == "S", TIMEOUT)
        process.send_signal(signal.SIGTERM)
        out, err = process.communicate(timeout=TIMEOUT)
    finally:
        os.close(write_end)
        if process.poll() is None:
            process.kill()
            process.wait()
    return process.returncode, out.decode(), err.decode()


def main():
    failures = []
    for what, keys, expected_code in CASES:
        code, out, err = signalled_run(keys)
        closed_code, closed_out = closed_input_run(keys)
        if code != expected_code:
            failures.append(f"{what}: exit code {code}, expected {expected_code}")
        if closed_code != expected_code:
            failures.append(f"{what}: the closed input's exit code is {closed_code}")
        if "caption: " not in out or out != closed_out:
            failures.append(f"{what}: the window written is\n{out}\nnot\n{closed_out}")
        if err:
            failures.append(f"{what}: standard error says {err!r}")
    for failure in failures:
        print(f"FAIL: {failure}")
    print(f"{len(CASES)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
