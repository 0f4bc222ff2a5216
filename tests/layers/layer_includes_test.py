#!/usr/bin/env python3
"""No file includes a layer above its own: the layers of the source tree, as its folders are.

Every `#include "..."` of the layered folders is read, found as the compiler finds it (beside the
including file, then from the project root), and checked against the order below; each include
that breaks it is reported with its line.
Usage: layer_includes_test.py SOURCE_ROOT
"""

import fnmatch
import pathlib
import re
import sys

# The layers, lowest first, by the folder (or the file) at the project root. A file includes the
# files of its own layer and of the layers before it; the layers of one tuple are siblings, and
# neither includes the other.
ORDER = [("text",), ("langsupport",), ("frame",), ("builtins", "game"), ("platform",),
         ("main.cpp", "demo")]
# platform/'s own folders, one for each display, are siblings below platform/'s top-level files:
# a display's files include their own folder, platform/'s top-level files and the layers up to
# this one; platform/'s top-level files include of a display only its loader.
DISPLAY_REACH = "frame"
DISPLAY_LOADER = "*_loader.h"

SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc", ".rc"}
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
TIER = {layer: tier for tier, siblings in enumerate(ORDER) for layer in siblings}


def layer_of(path):
    """(layer, display folder or None) of a path relative to the root; None outside the layers."""
    parts = path.parts
    if parts[0] not in TIER:
        return None
    if parts[0] == "platform" and len(parts) > 2:
        return "platform", parts[1]
    return parts[0], None


def breach(source, target):
    """Why the file `source` may not include the file `target` (root-relative), or None."""
    (layer, display), (target_layer, target_display) = layer_of(source), layer_of(target)
    if (layer, display) == (target_layer, target_display):
        return None
    if display is not None:
        if target_layer == "platform" and target_display is None:
            return None
        if target_layer == "platform":
            return f"the displays' folders platform/{display}/ and platform/{target_display}/ " \
                   "are siblings"
        if TIER[target_layer] > TIER[DISPLAY_REACH]:
            return f"a display's folder includes {DISPLAY_REACH}/ and below, not {target_layer}/"
        return None
    if layer == "platform" and target_layer == "platform":
        if fnmatch.fnmatch(target.name, DISPLAY_LOADER):
            return None
        return f"of platform/{target_display}/, platform/'s own files include only the loader " \
               f"({DISPLAY_LOADER})"
    if TIER[target_layer] == TIER[layer]:
        return f"{layer} and {target_layer} are siblings"
    if TIER[target_layer] > TIER[layer]:
        return f"{layer} is below {target_layer}"
    return None


def sources(root):
    """Root-relative paths of the layers' source files."""
    for layer in TIER:
        top = root / layer
        candidates = [top] if top.is_file() else sorted(top.rglob("*"))
        for path in candidates:
            if path.is_file() and (path.suffix in SOURCE_SUFFIXES or path.name.endswith(".rc.in")):
                yield path.relative_to(root)


def resolve(root, source, name):
    """The included file, root-relative, as a quoted include finds it; None when there is none."""
    for base in (root / source.parent, root):
        candidate = (base / name).resolve()
        if candidate.is_file() and candidate.is_relative_to(root):
            return candidate.relative_to(root)
    return None


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    problems, includes = [], 0
    for source in sources(root):
        lines = (root / source).read_text(encoding="utf-8").splitlines()
        for number, line in enumerate(lines, 1):
            if not (match := INCLUDE.match(line)):
                continue
            includes += 1
            target = resolve(root, source, match[1])
            if target is None:
                reason = "no file of the source tree, so its layer is unknown"
            elif layer_of(target) is None:
                reason = f"{target} is in no layer"
            else:
                reason = breach(source, target)
            if reason:
                problems.append(f"{source}:{number}: includes \"{match[1]}\": {reason}")
    # A reader that found nothing would pass every tree.
    if includes == 0:
        sys.exit(f"found no includes under {root}")
    if problems:
        print("\n".join(problems))
        sys.exit(f"{len(problems)} includes break the layer order")
    print(f"all {includes} includes keep the layer order")


if __name__ == "__main__":
    main()
