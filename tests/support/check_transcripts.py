"""Proves the committed transcript expectations agree with the designed window: runs the
transcript generator on a copy in a scratch folder (so the source tree is not written) and
compares what it writes with the committed files, byte for byte.

    python3 check_transcripts.py GENERATOR SCRATCH_DIR

Fails when a file differs, when the generator writes a file that is not committed, or when a
committed transcript (*.in, *.out beside the generator) is not written by it.
"""
import difflib
import glob
import os
import shutil
import subprocess
import sys


def main(generator, scratch):
    source_dir = os.path.dirname(os.path.abspath(generator))
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    shutil.copy(generator, scratch)
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1",
               PYTHONPATH=os.path.dirname(os.path.abspath(__file__)))
    subprocess.run([sys.executable, os.path.join(scratch, os.path.basename(generator))],
                   env=env, check=True)
    written = sorted(f for f in os.listdir(scratch) if f.endswith((".in", ".out")))
    committed = sorted(os.path.basename(f) for f in glob.glob(os.path.join(source_dir, "*.in"))
                       + glob.glob(os.path.join(source_dir, "*.out")))
    failures = 0
    for name in sorted(set(committed) - set(written)):
        print(f"{name}: committed, but the generator does not write it")
        failures += 1
    for name in written:
        with open(os.path.join(scratch, name), "rb") as f:
            new = f.read()
        try:
            with open(os.path.join(source_dir, name), "rb") as f:
                old = f.read()
        except FileNotFoundError:
            print(f"{name}: written by the generator, but not committed")
            failures += 1
            continue
        if new != old:
            failures += 1
            print(f"{name}: the committed file differs from the designed window (diff follows)")
            sys.stdout.writelines(difflib.unified_diff(
                old.decode(errors="replace").splitlines(True), new.decode(errors="replace").splitlines(True),
                f"committed/{name}", f"generated/{name}"))
    print(f"{len(written)} files written, {failures} differ or are missing")
    return 1 if failures or not written else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
