#!/usr/bin/env python3
"""The terminal program when memory runs out: at each allocation of a run that presses a button,
closes its boxes and quits, that allocation alone fails, and then every allocation from it on;
the same for a run that asks for a button's lesson first. Every run must end by itself (no
abort, no hang) and say what happened: status 0 with either the whole run or an error box that
says what failed, or a failure status with one line on standard error. No box of the lesson's
click is numbered against another count than its click's.

    out_of_memory_test.py PROGRAM FAILING_ALLOCATIONS_LIBRARY
"""

import os
import re
import subprocess
import sys
import tempfile

# Typed, and for a lesson the number of boxes of its click.
RUNS = [(b"1\n\n\n\n\n\n\nq\n", None), (b"?8\n\n\nq\n", 2)]


def run(program, library, typed, **settings):
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
                   "NO_COLOR": "1", "LD_PRELOAD": library}
    environment.update({key: str(value) for key, value in settings.items()})
    return subprocess.run([program], input=typed, capture_output=True, env=environment, timeout=30)


def main():
    program, library = sys.argv[1], sys.argv[2]
    for typed, boxes in RUNS:
        check(program, library, typed, boxes)


def check(program, library, typed, boxes):
    with tempfile.TemporaryDirectory() as folder:
        count_file = os.path.join(folder, "count")
        whole = run(program, library, typed, SZABLONY_COUNT_ALLOCATIONS=count_file)
        if whole.returncode != 0 or whole.stderr:
            sys.exit(f"the run without failures ended with {whole.returncode}: {whole.stderr!r}")
        with open(count_file) as file:
            total = int(file.read())
    if total < 50:
        sys.exit(f"only {total} allocations were counted: the library is not in the program")

    faults = []
    outcomes = {"whole run": 0, "error box": 0, "failure line": 0}
    for only in (True, False):
        for point in range(1, total + 1):
            settings = {"SZABLONY_FAIL_ALLOCATION": point}
            if only:
                settings["SZABLONY_FAIL_ONLY"] = 1
            case = f"allocation {point} {'alone' if only else 'and every one after it'}"
            try:
                result = run(program, library, typed, **settings)
            except subprocess.TimeoutExpired:
                faults.append(f"{case}: no end within 30 s")
                continue
            errors = result.stderr.decode(errors="replace")
            if boxes is not None:
                for index, count in re.findall(rb"\((\d+) of (\d+)\)", result.stdout):
                    if int(count) != boxes or not 1 <= int(index) <= boxes:
                        faults.append(f"{case}: a box numbered {index.decode()} of {count.decode()}")
            if result.returncode < 0:
                faults.append(f"{case}: killed by signal {-result.returncode}: {errors[:200]!r}")
            elif result.returncode == 0:
                if result.stdout == whole.stdout:
                    outcomes["whole run"] += 1
                elif b"[Szablony] Error\n||\n" in result.stdout:
                    faults.append(f"{case}: an empty error box")
                elif b"[Szablony] Error" in result.stdout:
                    outcomes["error box"] += 1
                else:
                    faults.append(f"{case}: status 0, neither the whole run nor an error box")
                if errors:
                    faults.append(f"{case}: status 0 with {errors!r}")
            else:
                outcomes["failure line"] += 1
                if errors.count("\n") != 1 or not errors.endswith("\n") or not errors.startswith("Szablony: "):
                    faults.append(f"{case}: status {result.returncode} with {errors!r}")
    print(f"{typed!r}: {total} allocation points, each failing alone and from it on:",
          ", ".join(f"{name} {count}" for name, count in outcomes.items()))
    for fault in faults[:30]:
        print("FAULT:", fault)
    if faults:
        sys.exit(f"{len(faults)} runs did not end as they should")
    # A shim that failed nothing would give the whole run every time.
    if outcomes["failure line"] == 0 or outcomes["error box"] == 0:
        sys.exit("the failures never showed: the allocations did not fail")


if __name__ == "__main__":
    main()
