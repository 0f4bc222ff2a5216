"""The X keys (xdotool's names) that type the contract's text on a keyboard with a Greek layout:
a Greek capital is Shift with its small letter, as a user types it. (Wine takes its keys without
an input method, so the names have no accents, which would need the dead key.)"""

import unicodedata

NAMED = {" ": "space", "\n": "Return", "ς": "Greek_finalsmallsigma"}


def key_of(character):
    if character in NAMED:
        return NAMED[character]
    if character.isascii() and character.isalnum():
        return character
    name = unicodedata.name(character, "")
    for case, prefix in (("", "GREEK SMALL LETTER "), ("shift+", "GREEK CAPITAL LETTER ")):
        if name.startswith(prefix) and " " not in name[len(prefix):]:
            return f"{case}Greek_{name[len(prefix):].lower()}"
    raise ValueError(f"no key types {character!r}")


def keys_of(text):
    return [key_of(character) for character in text]
