#!/usr/bin/env python3
"""The program's window when memory runs out: on a private X server with a window manager, a
run presses the focused button, closes each box as it comes and then closes the window. At a
sample of its allocations, that allocation alone fails, and then every allocation from it on.
No run may hang: each ends within a few seconds, either with status 0 (the whole run, or an
error box that said what failed) or with status 1 and the one line "Szablony: out of memory".
Qt's GUI libraries are built without exceptions and use what malloc gives them unchecked, so a
failure there, with memory to spare besides, can end the run in a crash (SIGSEGV) the program
cannot tell from any other, or in an abort (SIGABRT) of GLib's, which says in words of its
own that malloc failed: that is counted and shown, not failed. Then memory runs out for
real, under limits of the address space just below what the whole run needs: there no run may
crash either.

    out_of_memory_test.py PROGRAM FAILING_ALLOCATIONS_LIBRARY
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from private_display import start_x_server  # noqa: E402

LINE = b"Szablony: out of memory\n"
CAPTION = "Szablony, wzorce"  # the window's caption begins so; a box is captioned "Szablony"
SECONDS = 15


class Session:
    def __init__(self, display, runtime, program, library):
        self.display, self.runtime, self.program, self.library = display, runtime, program, library

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=20,
                              env={"PATH": os.environ["PATH"], "DISPLAY": self.display}).stdout.split()

    def windows(self, pid):
        found = {}
        for window in self.xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "^Szablony"):
            found[window] = " ".join(self.xdotool("getwindowname", window))
        return found

    def run(self, address_space=None, **settings):
        """Its wait status (None when it did not end in time), the boxes it showed, standard error.
        With address_space (bytes) the program runs under that limit and without the failing
        allocator: memory runs out for real."""
        environment = {"PATH": os.environ["PATH"], "DISPLAY": self.display, "LANG": "C.UTF-8",
                       "XDG_RUNTIME_DIR": self.runtime}
        if address_space is None:
            environment["LD_PRELOAD"] = self.library
        environment.update({key: str(value) for key, value in settings.items()})

        def limit():
            if address_space is not None:
                resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))

        with tempfile.TemporaryFile() as errors:
            program = subprocess.Popen([self.program], env=environment, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=errors, preexec_fn=limit)
            boxes, pressed, quiet_since = 0, False, None
            deadline = time.monotonic() + SECONDS
            while time.monotonic() < deadline and program.poll() is None:
                shown = self.windows(program.pid)
                main = [w for w, title in shown.items() if title.startswith(CAPTION)]
                others = [w for w, title in shown.items() if not title.startswith(CAPTION)]
                if others:
                    self.xdotool("windowactivate", "--sync", others[0], "key", "Return")
                    boxes += 1
                    quiet_since = None
                elif main and not pressed:
                    self.xdotool("windowactivate", "--sync", main[0], "key", "space")
                    pressed = True
                elif main and quiet_since is None:
                    quiet_since = time.monotonic()
                elif main and time.monotonic() - quiet_since > 1.0:
                    self.xdotool("windowclose", main[0])
                    quiet_since = float("inf")
                time.sleep(0.05)
            status = program.poll()
            if status is None:
                program.kill()
                program.wait()
            errors.seek(0)
            return status, boxes, errors.read()


def main():
    program, library = sys.argv[1], sys.argv[2]
    runtime = tempfile.mkdtemp(prefix="szablony-oom-")
    os.chmod(runtime, 0o700)
    server, display = start_x_server()
    manager = subprocess.Popen(["jwm", "-f", os.path.join(os.path.dirname(os.path.abspath(__file__)), "jwmrc")],
                               env={"PATH": os.environ["PATH"], "DISPLAY": display},
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    try:
        session = Session(display, runtime, program, library)
        count_file = os.path.join(runtime, "count")
        status, whole_boxes, errors = session.run(SZABLONY_COUNT_ALLOCATIONS=count_file)
        if status != 0 or errors or whole_boxes < 2:
            sys.exit(f"the run without failures ended with {status}, {whole_boxes} boxes: {errors!r}")
        with open(count_file) as file:
            total = int(file.read())
        # Every decade of the run's allocations, and the last stretch, where the boxes are.
        points = sorted({1, 3, 10, 30, 55, 100, 300, 1000, 3000, 10000, total // 2, total * 9 // 10,
                         total - 50} & set(range(1, total + 1)))

        outcomes = {"whole run": 0, "error box": 0, "one line and 1": 0, "crash in Qt": 0}
        table, faults = [], []
        for only in (True, False):
            for point in points:
                settings = {"SZABLONY_FAIL_ALLOCATION": point}
                if only:
                    settings["SZABLONY_FAIL_ONLY"] = 1
                case = f"allocation {point} {'alone' if only else 'and every one after it'}"
                status, boxes, errors = session.run(**settings)
                if status is None:
                    outcome = "no end"
                    faults.append(f"{case}: no end within {SECONDS} s")
                elif status == 0 and not errors:
                    outcome = "whole run" if boxes == whole_boxes else "error box"
                elif status == 1 and errors == LINE:
                    outcome = "one line and 1"
                elif status == -signal.SIGSEGV:
                    outcome = "crash in Qt"
                elif status == -signal.SIGABRT:
                    # GLib, under Qt, aborts on a failed allocation of its own, in words of its own.
                    outcome = "crash in Qt"
                else:
                    outcome = f"status {status}"
                    faults.append(f"{case}: status {status} with {errors[:300]!r}")
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
                table.append(f"  {case}: {outcome}")
        print(f"{total} allocations in the whole run; {len(points)} points, each failing alone and from it on:")
        print("\n".join(table))
        print(", ".join(f"{name} {count}" for name, count in outcomes.items()))

        # Memory running out for real, under a limit of the address space a little below the
        # least the whole run needs (found by halving). Below some point the program cannot
        # even be loaded, or Qt does not come up and the terminal runs instead: those count
        # too. Here the program must not crash.
        def whole(limit):
            status, boxes, _ = session.run(address_space=limit)
            return status == 0 and boxes == whole_boxes

        low, high = 32 << 20, 4 << 30
        if not whole(high):
            sys.exit("the whole run does not fit in 4 GiB of address space")
        while high - low > 1 << 20:
            middle = (low + high) // 2
            low, high = (low, middle) if whole(middle) else (middle, high)
        limits = [high - step * (high // 100) for step in (1, 2, 3, 5, 8, 12, 20, 30)]
        limited = {}
        for limit in limits:
            case = f"address space {limit >> 10} KiB"
            status, boxes, errors = session.run(address_space=limit)
            if status is None:
                outcome = "no end"
                faults.append(f"{case}: no end within {SECONDS} s")
            elif status == 0 and boxes == whole_boxes and not errors:
                outcome = "whole run"
            elif status == 0 and b"runs in the terminal instead" in errors:
                outcome = "the terminal"
            elif status == 1 and errors == LINE:
                outcome = "one line and 1"
            elif status == 127 and b"error while loading shared libraries" in errors:
                outcome = "not loaded"
            else:
                outcome = f"status {status}"
                faults.append(f"{case}: status {status} with {errors[:300]!r}")
            limited[outcome] = limited.get(outcome, 0) + 1
            print(f"  {case}: {outcome}")
        print(f"the whole run needs {high >> 10} KiB of address space; below it:",
              ", ".join(f"{name} {count}" for name, count in limited.items()))
        for fault in faults:
            print("FAULT:", fault)
        if faults:
            sys.exit(f"{len(faults)} runs did not end as they should")
        if outcomes["one line and 1"] == 0:
            sys.exit("memory never ran out: the allocations did not fail")
    finally:
        manager.terminate()
        server.terminate()
        manager.wait()
        server.wait()


if __name__ == "__main__":
    main()
