"""Waiting on conditions, never for a fixed time: a probe is asked again every 20 ms until it
answers, and the wait fails with the probe's last answer once its time is up."""

import time


class Failure(Exception):
    pass


def wait_until(what, probe, timeout=15):
    """Polls `probe` until it returns something true and returns that; raises Failure after
    `timeout` seconds. A probe may raise Failure while a window comes or goes: that counts as
    no answer yet."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Failure as failure:
            last = failure
        if last and not isinstance(last, Failure):
            return last
        if time.monotonic() >= deadline:
            raise Failure(f"timed out waiting for {what} (last: {last})")
        time.sleep(0.02)


def wait_for_no_faults(what, faults, timeout):
    """Polls `faults` (a list of what is still wrong) until it is empty; the Failure lists what was
    still wrong at the end."""
    last = []

    def probe():
        nonlocal last
        try:
            last = faults()
        except Failure as failure:  # a window coming or going
            last = [failure]
        return not last
    try:
        wait_until(what, probe, timeout)
    except Failure:
        raise Failure(f"timed out waiting for {what}:\n  " + "\n  ".join(map(str, last))) from None
