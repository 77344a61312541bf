#!/usr/bin/env python3
"""Lists the functions of one binary that ran in callgrind traces (taken with --dump-instr=yes,
--compress-strings=no and --compress-pos=no).

    startup_functions.py --binary <program or module> --output <list> --what <words> <trace>...

Each trace <name>.<n> comes with <name>.maps, the traced process's /proc/<pid>/maps.

Writes the list as cmake/StartupLayout.cmake reads it: a comment, then one mangled name a line,
sorted. Says on standard output how many functions ran, and how many of them (and how many
bytes) lay outside the part the binary's link put first, which the list makes whole again.
"""

import argparse
import bisect
import os
import subprocess
import sys

HEADER = """\
# The functions of {what} run from its start until its window is drawn, which the build links
# together ahead of the rest of its code (cmake/StartupLayout.cmake). Written by
# bench/startup/order: run it again after changing what the program does as it starts.
"""


def load_base(maps, binary):
    """Where the binary was loaded in the traced process, and the range its mappings cover."""
    wanted = os.path.realpath(binary)
    base, end = None, 0
    with open(maps) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) < 6 or os.path.realpath(fields[5]) != wanted:
                continue
            low, high = (int(part, 16) for part in fields[0].split("-"))
            if int(fields[2], 16) == 0:
                base = low if base is None else min(base, low)
            end = max(end, high)
    return (base, end) if base is not None else None


def executed(traces, binary):
    """The addresses in the binary of the instructions run in it. Callgrind gives them as the
    binary's own where it knows which binary the code is of, and as loaded (with no binary) for
    code outside the section it knows as the binary's code: those are found by the binary's
    place in the process, from the traced process's maps (<trace>.maps)."""
    wanted = os.path.realpath(binary)
    addresses = set()
    for trace in traces:
        place = load_base(trace.rsplit(".", 1)[0] + ".maps", binary)
        own = unknown = False
        with open(trace, errors="replace") as lines:
            for line in lines:
                if line.startswith("ob="):
                    name = line[3:].strip()
                    own, unknown = os.path.realpath(name) == wanted, name == "???"
                elif line.startswith("0x") and (own or unknown):
                    address = int(line.split(maxsplit=1)[0], 16)
                    if own:
                        addresses.add(address)
                    elif place is not None and place[0] <= address < place[1]:
                        addresses.add(address - place[0])
    return addresses


def functions(binary):
    """(start, size, name) of each function the binary defines, by address."""
    listing = subprocess.run(["nm", "--defined-only", "-S", binary], check=True, capture_output=True, text=True)
    found = []
    for line in listing.stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "tTwWiI":
            found.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    return sorted(found)


def first_part(binary):
    """The address range of the code the link put first, or None."""
    headers = subprocess.run(["readelf", "-SW", binary], check=True, capture_output=True, text=True)
    for line in headers.stdout.splitlines():
        fields = line.replace("[ ", "[").split()
        if len(fields) > 5 and fields[1] == ".text.start":
            start = int(fields[3], 16)
            return start, start + int(fields[5], 16)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--what", required=True, help="what the list is of, for its comment")
    parser.add_argument("traces", nargs="+")
    args = parser.parse_args()

    addresses = executed(args.traces, args.binary)
    if not addresses:
        sys.exit(f"startup_functions.py: no instruction of {args.binary} ran in the traces")
    table = functions(args.binary)
    starts = [start for start, _, _ in table]
    ran = {}
    for address in addresses:
        i = bisect.bisect_right(starts, address) - 1
        if i >= 0 and address < table[i][0] + table[i][1]:
            ran[table[i][2]] = table[i]

    part = first_part(args.binary)
    outside = [f for f in ran.values() if part is None or not part[0] <= f[0] < part[1]]
    print(f"{args.binary}: {len(ran)} functions ran ({sum(f[1] for f in ran.values())} bytes), "
          f"{len(outside)} of them ({sum(f[1] for f in outside)} bytes) outside the part linked first")

    # A function's cold part lies with the rarely run code, wherever the function goes.
    names = sorted(name for name in ran if not name.endswith(".cold"))
    with open(args.output, "w") as out:
        out.write(HEADER.format(what=args.what))
        out.writelines(name + "\n" for name in names)


if __name__ == "__main__":
    main()
