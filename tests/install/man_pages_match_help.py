#!/usr/bin/env python3
"""Each program's manual page and its --help name the same options: every
--option one of them shows, the other shows too.

    man_pages_match_help.py MAN_DIR PROGRAM...

MAN_DIR holds PROGRAM.6 (the built pages, before compression) for the
base name of each PROGRAM.
"""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def man_options(text):
    # Roff: \- is a dash, \fB...\fR switch fonts.
    text = text.replace("\\-", "-")
    text = re.sub(r"\\f[BIRP]", "", text)
    return set(OPTION.findall(text))


def main():
    man_dir, programs = sys.argv[1], sys.argv[2:]
    failed = False
    for program in programs:
        name = os.path.basename(program)
        run = subprocess.run([program, "--help"], capture_output=True, text=True, check=False)
        if run.returncode != 0:
            print(f"{name} --help exited {run.returncode}: {run.stderr.strip()}")
            failed = True
            continue
        helped = set(OPTION.findall(run.stdout))
        with open(os.path.join(man_dir, name + ".6"), encoding="utf-8") as f:
            manned = man_options(f.read())
        for option in sorted(helped - manned):
            print(f"{name}: --help lists {option}, the manual page does not")
            failed = True
        for option in sorted(manned - helped):
            print(f"{name}: the manual page lists {option}, --help does not")
            failed = True
        if not helped:
            print(f"{name}: --help lists no option")
            failed = True
    if failed:
        return 1
    print(f"man_pages_match_help: {len(programs)} programs, manual pages and --help agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
