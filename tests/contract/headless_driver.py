"""The headless display under the contract. The program reads its keys from a pipe that is written
step by step, so that every key wait meets its keys as they come rather than all at once; it shows
nothing until the run ends, so in between it is only asked to be still running, and what it
writes at the end must be what one run with all the keys at once writes. A key that ends the run
must end it with the pipe still open."""

import subprocess

from headless_screen import headless, parse
from polling import Failure
from scenarios import KEY_BYTES

TIMEOUT = 10


class HeadlessDriver:
    keys = {"space", "escape", "ctrl_c"}
    views = [None]
    timeout = TIMEOUT

    def __init__(self, triliza):
        self.triliza = triliza

    def __enter__(self):
        return self

    def __exit__(self, *_):
        return False

    def reference(self, keys):
        return headless(self.triliza, keys)

    def start(self, _name, _view):
        return HeadlessRun(self)


class HeadlessRun:
    def __init__(self, driver):
        self.driver = driver
        self.typed = ""
        self.process = subprocess.Popen([driver.triliza, "--display=headless"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)

    def send(self, text):
        self.typed += text
        self.process.stdin.write(text.encode())
        self.process.stdin.flush()

    def type(self, text, _ahead, _typed_before):
        self.send(text)

    def press(self, key, _typed_before):
        self.send(KEY_BYTES[key])

    def close(self):
        self.process.stdin.close()

    def dismiss(self):
        pass  # the headless display's report needs no answer

    def faults(self, _expected):
        code = self.process.poll()
        return [] if code is None else [f"the run ended with {code} at a key wait"]

    def keep_picture(self):
        pass

    def wait_end(self, code):
        try:
            self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the run did not end (expected exit code {code})") from None
        errors = self.process.stderr.read().decode()
        if errors:
            raise Failure(f"the program complained on standard error: {errors}")
        shown = parse(self.process.stdout.read().decode(), self.process.returncode)
        expected = self.driver.reference(self.typed)
        if shown != expected:
            raise Failure(f"the run typed step by step ended with {shown}, the run with all its "
                          f"keys at once with {expected}")
        if shown.exit_code != code:
            raise Failure(f"exit code {shown.exit_code}, expected {code}")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            stream.close()
