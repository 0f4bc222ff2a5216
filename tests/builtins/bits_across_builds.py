#!/usr/bin/env python3
"""builtins_demo --bits gives the same line on every build, call by call.

The calls of bits_cases.py (some 3,000, drawn from the seed) go to each build's demo in one run,
`--bits -` reading them from standard input; each build must answer every call with a well-formed
line (0x and 20 upper-case hexadecimal digits, or an error class) and exit with 0, and every
build's lines must be the first build's. The first build's answers must also show that the calls
reach what they are meant to: every error class, zeros, denormals and normal numbers, and more
than one answer in each group of calls.

Usage: bits_across_builds.py [--seed N] NAME=COMMAND [NAME=COMMAND...]
  COMMAND is shell text that starts one build's builtins_demo (through Wine or an emulator, for
  instance); " --bits -" is added to it. Another build joins the comparison with one more
  NAME=COMMAND.
"""

import argparse
import collections
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bits_cases  # noqa: E402

ERROR_CLASSES = ("EInvalidOp", "EZeroDivide", "EOverflow")
WELL_FORMED = re.compile(r"0x[0-9A-F]{20}|" + "|".join(ERROR_CLASSES))
SHOWN_DIFFERENCES = 12
# Wine under load now and then fails to start a program at all; such a run, with nothing on
# standard output, is tried again, this many times at most.
STARTS = 3


def run_once(command, calls):
    """(exit code, standard output, standard error) of one run of the command.

    The output goes to files, not pipes: the helpers that the first Wine program of a prefix
    starts outlive it and keep its standard error open, and a pipe would never be seen to end.
    """
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run(["bash", "-c", command + " --bits -"], input=calls.encode(),
                                stdout=out, stderr=err, check=False).returncode
        out.seek(0)
        err.seek(0)
        return status, out.read().decode(errors="replace"), err.read().decode(errors="replace")


def run_build(name, command, calls):
    """The build's answer lines, or None after saying why it gave none."""
    for start in range(1, STARTS + 1):
        began = time.monotonic()
        status, out, err = run_once(command, calls)
        seconds = time.monotonic() - began
        if out or start == STARTS:
            break
        print(f"{name}: start {start} wrote nothing (exit {status}); again")
    lines = out.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    print(f"{name}: {len(lines)} lines in {seconds:.2f} s, exit {status}")
    if status != 0:
        print(f"FAIL: {name} exited with {status}:\n{err[-2000:]}")
        return None
    return lines


def kind_of(answer):
    if answer in ERROR_CLASSES:
        return answer
    bits = int(answer, 16)
    exponent = bits >> 64 & 0x7FFF
    if bits & ((1 << 79) - 1) == 0:
        return "zero"
    return {0: "denormal", 0x7FFF: "infinity or NaN"}.get(exponent, "normal")


def reference_problems(cases, answers):
    """What the reference's answers lack for the calls to be the test they are meant to be."""
    problems = []
    kinds = collections.Counter(kind_of(answer) for answer in answers)
    for kind in ERROR_CLASSES + ("zero", "denormal", "normal"):
        if kinds[kind] == 0:
            problems.append(f"no call answered {kind}")
    by_group = collections.defaultdict(set)
    for (group, _), answer in zip(cases, answers):
        by_group[group].add(answer)
    problems += [f"every call of group '{group}' got the same answer"
                 for group, seen in by_group.items() if len(seen) < 2]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=bits_cases.DEFAULT_SEED)
    parser.add_argument("builds", nargs="+", metavar="NAME=COMMAND")
    arguments = parser.parse_args()
    builds = [build.split("=", 1) for build in arguments.builds]
    if any(len(build) != 2 for build in builds):
        parser.error("each build is NAME=COMMAND")

    cases = bits_cases.generate(arguments.seed)
    calls = "".join(line + "\n" for _, line in cases)
    print(f"{len(cases)} calls from seed {arguments.seed}")
    failed = False
    reference_name, reference = None, None
    for name, command in builds:
        answers = run_build(name, command, calls)
        if answers is None:
            failed = True
            continue
        malformed = [(i, a) for i, a in enumerate(answers) if not WELL_FORMED.fullmatch(a)]
        if len(answers) != len(cases) or malformed:
            print(f"FAIL: {name} answered {len(answers)} of {len(cases)} calls, "
                  f"{len(malformed)} lines malformed, the first: {malformed[:3]}")
            failed = True
            continue
        if reference is None:
            reference_name, reference = name, answers
            for problem in reference_problems(cases, answers):
                print(f"FAIL: {problem}")
                failed = True
            continue
        differing = [i for i, (mine, theirs) in enumerate(zip(answers, reference))
                     if mine != theirs]
        for i in differing[:SHOWN_DIFFERENCES]:
            group, line = cases[i]
            print(f"  {line}  ({group}): {reference_name} {reference[i]}, {name} {answers[i]}")
        if differing:
            groups = collections.Counter(cases[i][0] for i in differing)
            print(f"FAIL: {name} differs from {reference_name} in {len(differing)} calls: "
                  + ", ".join(f"{group} {count}" for group, count in groups.most_common()))
            failed = True
        else:
            print(f"{name}: every line is {reference_name}'s")
    return 1 if failed or reference is None else 0


if __name__ == "__main__":
    sys.exit(main())
