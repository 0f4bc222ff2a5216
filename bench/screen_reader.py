#!/usr/bin/env python3
"""A stand-in for a screen reader, for the window benchmark: on the accessibility bus it listens
for what Orca listens for in a window (activation, focus, text changes and caret moves), and on
meeting a program it walks the program's objects and reads the text of each, as a screen reader
does on meeting a window, so that the programs make and announce their accessible objects. Runs
until it is ended. Run it with the system's Python 3, whose packages pyatspi is one of.

Usage: screen_reader.py
"""

import sys

import pyatspi

TEXT_EVENTS = ["object:text-changed:insert", "object:text-changed:delete",
               "object:text-caret-moved"]


def read(accessible, depth=0):
    """Reads an object and those below it: name, role, state, and the text and caret of each
    object that has a text."""
    if accessible is None or depth > 8:
        return
    accessible.name
    accessible.getRole()
    accessible.getState()
    try:
        text = accessible.queryText()
        text.getText(0, -1)
        text.caretOffset
    except NotImplementedError:
        pass
    for index in range(accessible.childCount):
        read(accessible.getChildAtIndex(index), depth + 1)


READ_APPLICATIONS = set()


def meet(event):
    """A program met for the first time is read whole, from its application object down."""
    try:
        application = event.source.getApplication()
        if application is None or hash(application) in READ_APPLICATIONS:
            return
        READ_APPLICATIONS.add(hash(application))
        read(application)
    except Exception as error:  # the window can go while it is read
        print(f"screen_reader: {error}", file=sys.stderr)


def on_text(event):
    meet(event)
    # A reader fetches what it speaks: the text changed, or the line at the caret.
    try:
        text = event.source.queryText()
        text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    except Exception:
        pass


pyatspi.Registry.registerEventListener(meet, "window:activate", "window:create",
                                       "object:state-changed:focused",
                                       "object:property-change:accessible-name")
pyatspi.Registry.registerEventListener(on_text, *TEXT_EVENTS)
print("listening", flush=True)
pyatspi.Registry.start()
