#!/usr/bin/env python3
"""The manual page and the README say what `triliza --help` says: the same options (each
--display=NAME spelled out) in the manual's synopsis, in its OPTIONS and in the README's usage
line, and the same exit codes in the manual's EXIT STATUS. A document that lacks an option or an
exit code of --help, or lists one that --help lacks, fails and says which.

Usage: docs_match_help.py TRILIZA MANUAL_PAGE README
"""

import os
import re
import subprocess
import sys

OPTION = re.compile(r"--[a-z]+(?:=[A-Za-z0-9_|-]+)?")


def spelled_out(options):
    """Each option once, a --display=a|b written as --display=a and --display=b."""
    result = set()
    for option in options:
        name, equals, values = option.partition("=")
        if equals:
            result.update(f"{name}={value}" for value in values.split("|"))
        else:
            result.add(name)
    return result


def help_text(triliza):
    environment = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    environment["LC_ALL"] = "C"
    run = subprocess.run([triliza, "--help"], capture_output=True, text=True, env=environment,
                         timeout=30)
    if run.returncode != 0 or run.stderr:
        sys.exit(f"FAIL: triliza --help exited {run.returncode}: {run.stderr}")
    return run.stdout


def help_facts(text):
    lines = text.splitlines()
    options = spelled_out(m.group(1) for line in lines if (m := re.match(r"  (--\S+) ", line)))
    usage = spelled_out(OPTION.findall(lines[0]))
    exit_codes_at = text.find("Exit codes:")
    if not options or not usage or exit_codes_at < 0:
        sys.exit(f"FAIL: --help has no options, usage line or exit codes:\n{text}")
    codes = set(re.findall(r"(?:: |, )(\d+) ", text[exit_codes_at:].replace("\n", " ")))
    return options, usage, codes


def manual_sections(path):
    """The manual page's sections by name, each as its lines, roff's \\- read as -."""
    sections, name = {}, None
    with open(path, encoding="utf-8") as page:
        for line in page.read().replace("\\-", "-").splitlines():
            if line.startswith(".SH "):
                name = line[4:].strip().strip('"')
                sections[name] = []
            elif name is not None:
                sections[name].append(line)
    return sections


def tags(lines):
    """The tag lines of .TP paragraphs: what each paragraph is about."""
    return [lines[i + 1] for i, line in enumerate(lines[:-1]) if line.startswith(".TP")]


def readme_usage(path):
    with open(path, encoding="utf-8") as readme:
        usage = [line for line in readme.read().splitlines() if line.startswith("triliza [")]
    if len(usage) != 1:
        sys.exit(f"FAIL: {path} should have one usage line 'triliza [...]', has {usage}")
    return spelled_out(OPTION.findall(usage[0]))


def main():
    triliza, manual, readme = sys.argv[1:4]
    options, usage, codes = help_facts(help_text(triliza))
    sections = manual_sections(manual)
    for needed in ("SYNOPSIS", "OPTIONS", "EXIT STATUS"):
        if needed not in sections:
            sys.exit(f"FAIL: {manual} has no {needed} section")
    displays = {o for o in options if o.startswith("--display=")}
    checks = [
        ("the usage line of --help", "its option lines", displays, usage),
        (f"the SYNOPSIS of {manual}", "--help", options,
         spelled_out(OPTION.findall("\n".join(sections["SYNOPSIS"])))),
        (f"the OPTIONS of {manual}", "--help", options,
         spelled_out(o for tag in tags(sections["OPTIONS"]) for o in OPTION.findall(tag))),
        (f"the usage line of {readme}", "--help", options, readme_usage(readme)),
        (f"the EXIT STATUS of {manual}", "the exit codes of --help", codes,
         {m.group(1) for tag in tags(sections["EXIT STATUS"])
          if (m := re.fullmatch(r"\.B (\d+)", tag))}),
    ]
    failed = False
    for where, reference, expected, found in checks:
        if expected != found:
            failed = True
            print(f"FAIL: {where} differs from {reference}")
            print(f"  lacks: {sorted(expected - found)}")
            print(f"  has, unlike {reference}: {sorted(found - expected)}")
    if not failed:
        print(f"docs match --help: {len(options)} options, exit codes {sorted(codes, key=int)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
