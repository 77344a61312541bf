#!/usr/bin/env python3
"""Compiles the lessons' wrong uses to try, with the project's compiler, and writes what it
said of each:

    try_this.py --compiler CXX --source-dir SRC [--output TRIES.json] [-I DIR]... TRY.cpp...

Each TRY.cpp (relative to SRC) names its button on its first line, then any options it is
compiled with beyond -std=c++20 ("// Button5 -pedantic-errors"), and holds the wrong use under
#if WRONG and its corrected form under #else, up to #endif. The wrong use must be refused and
the corrected form compile; a try with options of its own must compile without them (they
are what makes it wrong). Anything else fails, naming the try: a build then stops, and so does
the test that runs this without --output.

TRIES.json holds, for each try, its button, its name (the file's stem), both forms as they
stand in the file, the options, and the first error the compiler gave with the notes that
follow it, file names made relative to SRC and the try's own file left out.
"""

import argparse
import os
import re
import subprocess
import sys
import textwrap
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from written import write_json

# Plain diagnostics, one line each, in ASCII quotes.
PLAIN = {"g++": ["-fdiagnostics-plain-output"], "clang": ["-fno-caret-diagnostics", "-fno-color-diagnostics"]}
# At most so many lines of what the compiler says: the first error and the notes after it (and
# the error after it where the first one ends in a colon, as g++'s "deduction failed:" does).
MOST_LINES = 4


class Try:
    def __init__(self, root, name):
        self.name = name
        self.path = root / name
        self.id = Path(name).stem
        lines = self.path.read_text(encoding="utf-8").split("\n")
        first = re.match(r"^// (\w+)((?: -\S+)*)\s*$", lines[0])
        if not first:
            sys.exit(f"{name}: the first line names no button (// Button1)")
        self.button = first.group(1)
        self.flags = first.group(2).split()
        try:
            begin = lines.index("#if WRONG")
            middle = lines.index("#else", begin)
            end = lines.index("#endif", middle)
        except ValueError:
            sys.exit(f"{name}: no #if WRONG ... #else ... #endif")
        self.wrong = textwrap.dedent("\n".join(lines[begin + 1:middle]))
        self.right = textwrap.dedent("\n".join(lines[middle + 1:end]))


def compiler_kind(compiler):
    """How the compiler is driven ("g++" or "clang"), and what it is called: "g++ 12.2.0"."""
    said = subprocess.run([compiler, "--version"], capture_output=True, text=True, check=True).stdout
    first = said.splitlines()[0] if said else ""
    numbers = re.findall(r"\d+\.\d+(?:\.\d+)?", first)
    version = numbers[-1] if numbers else ""
    if "emcc" in first:
        return "clang", f"em++ {version}"
    if "clang" in first:
        return "clang", f"clang++ {version}"
    return "g++", f"g++ {version}"


def compile_one(compiler, plain, includes, attempt, wrong, flags):
    command = [compiler, "-std=c++20", "-fsyntax-only", *plain, *flags, *includes,
               f"-DWRONG={1 if wrong else 0}", str(attempt.path)]
    env = dict(os.environ, LC_ALL="C")
    done = subprocess.run(command, capture_output=True, text=True, env=env)
    return done.returncode == 0, done.stderr


def first_error(text, attempt, root):
    """The first error line and the notes that follow it, each "file:line:column: kind: text"
    with file relative to root, or without the place where it is the try's own file."""
    said = []
    own = str(attempt.path)
    prefix = str(root.resolve()) + "/"
    for line in text.splitlines():
        match = re.match(r"^(.*?):(\d+):(\d+): (error|note|warning): (.*)$", line)
        if not match:
            continue
        file, kind, what = match.group(1), match.group(4), match.group(5)
        if not said:
            if kind != "error":
                continue
        elif kind == "error" and not said[-1].endswith(":") or len(said) == MOST_LINES:
            break
        if kind == "warning":
            continue
        if Path(file).resolve() == Path(own).resolve():
            place = ""
        else:
            place = str(Path(file).resolve()).removeprefix(prefix) + f":{match.group(2)}:{match.group(3)}: "
        said.append(f"{place}{kind}: {what}")
    return "\n".join(said)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--output")
    parser.add_argument("-I", dest="includes", action="append", default=[])
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    root = Path(args.source_dir)
    kind, version = compiler_kind(args.compiler)
    plain = PLAIN[kind]
    includes = [f"-I{i}" for i in args.includes]
    tries = [Try(root, name) for name in args.files]
    jobs = []
    for attempt in tries:
        jobs.append((attempt, True, attempt.flags))
        jobs.append((attempt, False, attempt.flags))
        if attempt.flags:
            jobs.append((attempt, True, []))
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        results = list(pool.map(lambda job: compile_one(args.compiler, plain, includes, *job), jobs))

    failures = []
    errors = {}
    for (attempt, wrong, flags), (compiled, said) in zip(jobs, results):
        if wrong and flags == attempt.flags:
            if compiled:
                failures.append(f"{attempt.name}: the wrong use compiled")
            else:
                errors[attempt.id] = first_error(said, attempt, root)
                if not errors[attempt.id]:
                    failures.append(f"{attempt.name}: refused without an error line:\n{said}")
        elif wrong:
            if not compiled:
                failures.append(f"{attempt.name}: the wrong use is refused even without {' '.join(flags)}:\n{said}")
        elif not compiled:
            failures.append(f"{attempt.name}: the corrected form does not compile:\n{said}")
    if failures:
        sys.exit("\n".join(failures))

    if args.output:
        data = {
            "compiler": version,
            "tries": [{"button": t.button, "id": t.id, "wrong": t.wrong, "right": t.right,
                       "flags": " ".join(t.flags), "errors": errors[t.id]} for t in tries],
        }
        write_json(args.output, data)


if __name__ == "__main__":
    main()
