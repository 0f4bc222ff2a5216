"""The runs that every display plays: each a list of steps, the keys each step is for the headless
display, and what the headless screen after it must hold, so that the reference itself is held to
the game's promises and not only copied."""

import dataclasses
import re

from headless_screen import CAPTION, INACTIVE, REPORT_TITLE
NAMES = ["Νικος", "Μαρια"]
WIN_MOVES = ["1 1", "2 1", "1 2", "2 2", "1 3"]  # the first player takes the top row
DRAW_MOVES = ["1 1", "1 2", "1 3", "2 2", "2 1", "2 3", "3 2", "3 1", "3 3"]
BAD_MOVE = "1 χ"  # a row, then no number

# The keys a step may press besides typing, and the byte each is to the headless display, which
# reads Ctrl-C as the break that Ctrl-Break is to a window.
KEY_BYTES = {"space": " ", "escape": "\x1b", "ctrl_c": "\x03", "ctrl_break": "\x03"}


@dataclasses.dataclass(frozen=True)
class Step:
    """One thing the user does. `kind` is "type" (text, a line end for Enter; `ahead` when the
    lines go in without waiting for the window between them), "key" (one of KEY_BYTES), "close" (the
    window's close), or "dismiss" (the report box's OK). `ends` when the run ends with it;
    `opens_box` when the failure report comes up; `holds` what the headless screen must then
    show, `caption` its caption, `report` the box's title and a pattern of each of its lines."""
    kind: str
    text: str = ""
    ahead: bool = False
    ends: bool = False
    opens_box: bool = False
    holds: tuple = ()
    caption: str = None
    report: tuple = None

    @property
    def keys(self):
        if self.kind == "type":
            return self.text
        return KEY_BYTES[self.text] if self.kind == "key" else ""

    def promise_faults(self, screen):
        faults = [f"the screen lacks {text!r}" for text in self.holds
                  if not any(text in row for row in screen.rows)]
        if self.caption is not None and screen.caption != self.caption:
            faults.append(f"the caption is {screen.caption!r}, not {self.caption!r}")
        if self.report is not None:
            title, patterns = self.report
            box = screen.message_box
            if box is None:
                faults.append("no failure report")
            elif box.title != title or len(box.lines) != len(patterns) or not all(
                    re.fullmatch(p, line) for p, line in zip(patterns, box.lines)):
                faults.append(f"the report is {box}")
        return faults

    def __str__(self):
        if self.kind == "type":
            return ("typed ahead " if self.ahead else "typed ") + repr(self.text)
        return f"{self.kind} {self.text}".strip()


def line(text, **promises):
    return Step("type", text + "\n", **promises)


def lines_ahead(texts, **promises):
    return Step("type", "".join(text + "\n" for text in texts), ahead=True, **promises)


@dataclasses.dataclass(frozen=True)
class Scenario:
    name: str
    steps: tuple
    exit_code: int

    def keys_needed(self):
        return {step.text for step in self.steps if step.kind == "key"}


def names():
    return (line(NAMES[0], holds=(f'Ο ΠΑΙΚΤΗΣ {NAMES[0]} ΘΑ ΧΡΗΣΙΜΟΠΟΙΕΙ ΤΟ ΣΥΜΒΟΛΟ "Ο"',)),
            line(NAMES[1], holds=(f"Ο ΠΑΙΚΤΗΣ {NAMES[0]} ΕΠΙΛΕΓΕΙ ΘΕΣΗ",), caption=CAPTION))


def break_at_prompt(key):
    return Scenario(key, names() + (Step("key", key, caption=INACTIVE), Step("close", ends=True)),
                    255)


WON = ("1| Ο | Ο | Ο", f"ΝΙΚΗΤΗΣ ΤΟΥ ΓΥΡΟΥ ΕΙΝΑΙ Ο/Η : {NAMES[0]}", "[ΟΛΟΚΛΗΡΩΣΗ ΕΚΤΕΛΕΣΗΣ]")

ALL = [
    # Each move waits for the window; the last key at the final key wait ends the run.
    Scenario("win", names() + tuple(line(move) for move in WIN_MOVES[:-1]) +
             (line(WIN_MOVES[-1], holds=WON, caption=CAPTION), Step("key", "space", ends=True)),
             0),
    # The moves typed ahead, all nine in the key buffer at once.
    Scenario("draw", names() + (lines_ahead(DRAW_MOVES, holds=("ΙΣΟΠΑΛΙΑ",)),
                                Step("key", "escape", ends=True)), 0),
    break_at_prompt("ctrl_c"),
    break_at_prompt("ctrl_break"),
    # Closed with half a move typed.
    Scenario("close_at_prompt", names() + (Step("type", "2"), Step("close", ends=True)), 255),
    Scenario("close_at_end", names() + tuple(line(move) for move in WIN_MOVES[:-1]) +
             (line(WIN_MOVES[-1], holds=WON), Step("close", ends=True)), 255),
    # The failure report: its box over the still active window, then the window inactive until
    # it is closed, and the run's exit code 1.
    Scenario("bad_move", names() + (
        line(BAD_MOVE, opens_box=True, holds=(BAD_MOVE,), report=(REPORT_TITLE, (
            r"Exception EInOutError in module triliza at [0-9A-F]{8}\.",
            r"Invalid numeric input\."))),
        Step("dismiss", caption=INACTIVE),
        Step("close", ends=True)), 1),
]
