"""The input sections of a GNU ld link map (-Map=FILE), named as a linker script names them: the
reader that tools/order_hot_code writes link/headless_round.ld from, and that its test checks the
script against."""

import pathlib
import re


def input_sections(map_path):
    """(start, end, file pattern, section) of every allocated input section in the link map.

    The file pattern is `*ARCHIVE:MEMBER` for an archive's member and `*FILE` for an object of its
    own, each by its base name. Sections the link discarded, and empty ones, are left out."""
    sections, pending = [], None
    for line in pathlib.Path(map_path).read_text().splitlines():
        if match := re.match(r" (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+)$", line):
            name, start, size, source = match[1], int(match[2], 16), int(match[3], 16), match[4]
        elif match := re.match(r" (\.\S+)$", line):
            # A long section name: its address, size and file follow on the next line.
            pending = match[1]
            continue
        elif pending and (match := re.match(r"\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+)$", line)):
            name, start, size, source = pending, int(match[1], 16), int(match[2], 16), match[3]
        else:
            pending = None
            continue
        pending = None
        if size == 0 or start == 0:
            continue
        if member := re.match(r"(.*)\((.*)\)$", source):
            pattern = f"*{pathlib.Path(member[1]).name}:{member[2]}"
        else:
            pattern = f"*{pathlib.Path(source).name}"
        sections.append((start, start + size, pattern, name))
    return sections
