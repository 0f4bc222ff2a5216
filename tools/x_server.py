"""A private X server for the window's tests and benchmarks: Xvfb on a display number of its own
choosing, kept alive between clients (-noreset), and a window manager on it."""

import os
import select
import subprocess
import time


def start_xvfb(screen, timeout):
    """Starts Xvfb with one screen of `screen` (such as "1280x1024x24"); returns its display name
    and its process once it accepts connections. Raises RuntimeError when it does not come up
    within `timeout` seconds."""
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-noreset", "-nolisten", "tcp",
                               "-screen", "0", screen], pass_fds=[writer],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    number = b""
    deadline = time.monotonic() + timeout
    try:
        while not number.endswith(b"\n"):
            if not select.select([reader], [], [], max(0, deadline - time.monotonic()))[0]:
                raise RuntimeError("Xvfb did not start")
            chunk = os.read(reader, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended at start-up")
            number += chunk
    except RuntimeError:
        server.kill()
        server.wait()
        raise
    finally:
        os.close(reader)
    return ":" + number.decode().strip(), server


def start_window_manager(display, timeout):
    """Starts openbox on `display` and returns its process once it manages windows. Raises
    RuntimeError when it does not within `timeout` seconds."""
    env = dict(os.environ, DISPLAY=display)
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    while subprocess.run(["wmctrl", "-m"], env=env, capture_output=True).returncode != 0:
        if manager.poll() is not None or time.monotonic() > deadline:
            manager.kill()
            manager.wait()
            raise RuntimeError("openbox did not start")
        time.sleep(0.02)
    return manager
