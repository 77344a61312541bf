#!/usr/bin/env python3
"""Checks that every function the page keeps its landing pads in (PROGRAM-catching.txt, written by
szablony_web_catching) is one the page's code defines, so that a renamed or retyped function
cannot silently lose its catching.

    catching_names.py LLVM_NM LIST ARCHIVE...
"""

import subprocess
import sys


def main():
    nm, listed, *archives = sys.argv[1:]
    names = [line.strip() for line in open(listed, encoding="ascii") if line.strip()]
    defined = set()
    for archive in archives:
        out = subprocess.run([nm, "--defined-only", "--format=just-symbols", archive],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True).stdout
        defined.update(out.split())
    missing = [name for name in names if name not in defined]
    for name in missing:
        print(f"FAILED: {name} is named in {listed} but defined in none of the page's code")
    print(f"{len(names) - len(missing)} of {len(names)} names defined")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
