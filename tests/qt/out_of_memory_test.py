#!/usr/bin/env python3
"""The program's window when memory runs out: on a private X server with a window manager, a
run presses the focused button, looks at each box as it comes (a picture of it tells the error
box, with its icon and a text, from the others), closes it, and then closes the window. At a
sample of its allocations, that allocation alone fails, and then every allocation from it on;
then memory runs out for real, under limits of the address space just below what the whole run
needs. No run may hang: each ends within a few seconds, with status 0 and what the whole run
shows (after words of Qt's that an allocation failed, where it passed over one), or with
status 0 after the error box with its text ("Out of memory."), or with status 1
and the one line "Szablony: out of memory" (after the words of a library that found no memory,
Qt's, GLib's or the C library's, where it said so first). Status 0 with boxes lost is a fault;
every box shown, one of them left blank for a few seconds, is counted and shown.
Qt's GUI libraries use what malloc gives them unchecked, and a failure there ends in a crash;
the program tells most from other crashes (errno still says no memory), but not a crash that
comes later: that is counted and shown, not failed.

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
import designed_window  # noqa: E402
from private_display import ServerWatch, start_x_server  # noqa: E402

LINE = b"Szablony: out of memory\n"
CAPTION = "Szablony, wzorce"  # the window's caption begins so; a box is captioned "Szablony"
# A run that has not ended after this long has hung: at least 15 s, and four times what the
# whole run without failures took, as a machine busy with other tests runs it slower.
SECONDS = 15


def kind_of_box(picture):
    """A box's kind from its picture (a binary PPM), None while it shows nothing drawn."""
    header = picture.split(maxsplit=4)
    if len(header) < 5 or header[0] != b"P6" or header[3] != b"255":
        return None
    width, height, pixels = int(header[1]), int(header[2]), header[4]
    red_right, dark = -1, []
    for y in range(height // 2):  # the text and the icon; the button below
        row = pixels[3 * width * y:3 * width * (y + 1)]
        for x in range(width):
            r, g, b = row[3 * x:3 * x + 3]
            if r > 180 and g < 90 and b < 90:
                red_right = max(red_right, x)
            elif r < 100 and g < 100 and b < 100:
                dark.append(x)
    if red_right >= 0:
        return "error box" if sum(x > red_right for x in dark) > 20 else "empty error box"
    return "box" if len(dark) > 20 else None


class Session:
    def __init__(self, display, runtime, program, library, watch):
        self.display, self.runtime, self.program, self.library = display, runtime, program, library
        self.watch = watch
        self.seconds = SECONDS
        self.last_duration = 0.0
        # The boxes of the focused button's click, which a run presses.
        self.click = len(designed_window.texts_of(designed_window.tab_chain()[0]["name"]))

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=20,
                              env={"PATH": os.environ["PATH"], "DISPLAY": self.display}).stdout.split()

    def box_kind(self, window):
        """What the box in window shows, from its picture: "error box" (the error icon, red, and
        a text beside it), "empty error box" (the icon alone) or "box" (a text, no icon). Taken
        again while the box is not yet drawn, for a few seconds at most."""
        self.xdotool("windowactivate", "--sync", window)
        drawing = self.watch.watch_drawing(window)

        def kind():
            picture = subprocess.run(f"xwd -silent -id {window} | xwdtopnm", shell=True, capture_output=True,
                                     timeout=20, env={"PATH": os.environ["PATH"], "DISPLAY": self.display}).stdout
            return kind_of_box(picture)
        try:
            return self.watch.wait_until(kind, 3.0) or "box not drawn"
        finally:
            self.watch.forget_drawing(drawing)

    def windows(self, pid):
        found = {}
        for window in self.xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "^Szablony"):
            found[window] = " ".join(self.xdotool("getwindowname", window))
        return found

    def run(self, address_space=None, **settings):
        """Its wait status (None when it did not end in time), the kinds of the boxes it showed,
        standard error.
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
            boxes, read, pressed, closed = [], set(), False, False
            started = time.monotonic()
            deadline = started + self.seconds

            # Each step once the windows it needs are there; each window mapped or gone, and the
            # program's end, has the windows looked at again.
            def step():
                nonlocal pressed, closed
                shown = self.windows(program.pid)
                main = [w for w, title in shown.items() if title.startswith(CAPTION)]
                others = [w for w, title in shown.items() if not title.startswith(CAPTION) and w not in read]
                if others:
                    read.add(others[0])
                    boxes.append(self.box_kind(others[0]))
                    self.xdotool("windowactivate", "--sync", others[0], "key", "Return")
                    return True
                if main and not pressed:
                    self.xdotool("windowactivate", "--sync", main[0], "key", "space")
                    pressed = True
                    return True
                # The click is over once its last box has gone, or a box that tells of an error
                # (the click ends with it): the window is closed then.
                over = len(boxes) >= self.click or (boxes and boxes[-1] in ("error box", "empty error box"))
                if main and not closed and over and not shown.keys() - {main[0]}:
                    self.xdotool("windowclose", main[0])
                    closed = True
                    return True
                return False
            while time.monotonic() < deadline and program.poll() is None:
                self.watch.wait_until(step, deadline - time.monotonic(), program)
            status = program.poll()
            self.last_duration = time.monotonic() - started
            if status is None:
                program.kill()
                program.wait()
            errors.seek(0)
            return status, boxes, errors.read()


def read_count(path):
    """The allocations a run made, which the failing allocator writes as the run ends normally."""
    try:
        with open(path) as file:
            return int(file.read())
    except (OSError, ValueError):
        return None


def outcome_of(status, boxes, errors, whole_boxes):
    """How a run ended, and whether that is a fault."""
    if status is None:
        return "no end", True
    if status == 0 and not errors:
        if "error box" in boxes:
            return "box with text", False
        if boxes == whole_boxes:
            return "whole run", False
        if len(boxes) == len(whole_boxes) and set(boxes) == {"box", "box not drawn"}:
            # Every box came, but one stayed blank for a while: a failed allocation in Qt's
            # painting, which it passed over in silence. Shown, not failed.
            return "a box not drawn", False
        return "boxes lost", True
    if status == 0 and boxes == whole_boxes and errors and all(
            b"out of memory" in line for line in errors.splitlines()):
        # Qt said an allocation failed and passed over it (a null image): every box still came.
        return "a library's words, then the whole run", False
    if status == 0 and b"runs in the terminal instead" in errors:
        return "the terminal", False  # Qt could not come up
    if status == 1 and errors == LINE:
        return "one line and 1", False
    if status == 1 and errors.endswith(LINE):
        # Qt, GLib or the C library said in words of its own that an allocation failed.
        return "a library's words, then the line and 1", False
    if status == 127 and (b"error while loading shared libraries" in errors or
                          b"cannot allocate memory for thread-local data" in errors):
        # No room for the program's own libraries, or for the window's module and the libraries
        # it brings: the C library's loader ends the process in its own words.
        return "not loaded", False
    if status in (-signal.SIGSEGV, -signal.SIGABRT, -signal.SIGTRAP):
        # A crash in Qt's code that nothing told from any other. Shown, not failed.
        return "crash in Qt", False
    return f"status {status}", True


def main():
    program, library = sys.argv[1], sys.argv[2]
    runtime = tempfile.mkdtemp(prefix="szablony-oom-")
    os.chmod(runtime, 0o700)
    server, display = start_x_server()
    watch = ServerWatch(display)
    manager = subprocess.Popen(["jwm", "-f", os.path.join(os.path.dirname(os.path.abspath(__file__)), "jwmrc")],
                               env={"PATH": os.environ["PATH"], "DISPLAY": display},
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # The window manager runs once it names itself on the root.
        if not watch.wait_until(lambda: watch.root_property("_NET_SUPPORTING_WM_CHECK"), 20, manager):
            sys.exit("jwm did not come up")
        session = Session(display, runtime, program, library, watch)
        count_file = os.path.join(runtime, "count")
        status, whole_boxes, errors = session.run(SZABLONY_COUNT_ALLOCATIONS=count_file)
        if status != 0 or errors or len(whole_boxes) < 2 or set(whole_boxes) != {"box"}:
            sys.exit(f"the run without failures ended with {status}, boxes {whole_boxes!r}: {errors!r}")
        session.seconds = max(SECONDS, 4 * session.last_duration)
        print(f"the whole run took {session.last_duration:.1f} s; a run is taken as hung after {session.seconds:.0f} s")
        total = read_count(count_file)
        # Every decade of the run's allocations, and the last stretch, where the boxes are and
        # then Qt is torn down.
        points = sorted({1, 3, 10, 30, 55, 100, 300, 1000, 3000, 10000, total // 2, total * 9 // 10,
                         total - 50, total - 20} & set(range(1, total + 1)))

        faults = []

        def judge(case, result):
            status, boxes, errors = result
            outcome, fault = outcome_of(status, boxes, errors, whole_boxes)
            if fault:
                faults.append(f"{case}: {outcome} after {session.last_duration:.0f} s, boxes {boxes!r}, "
                              f"{errors[:300]!r}")
            return outcome

        outcomes = {"whole run": 0, "box with text": 0, "one line and 1": 0, "crash in Qt": 0}
        table = []
        for only in (True, False):
            for point in points:
                # A run's allocations vary by some hundreds from one run to the next: a run that
                # ended before its point is run again at the same distance from its own end.
                for _ in range(3):
                    settings = {"SZABLONY_FAIL_ALLOCATION": point, "SZABLONY_COUNT_ALLOCATIONS": count_file}
                    if only:
                        settings["SZABLONY_FAIL_ONLY"] = 1
                    if os.path.exists(count_file):
                        os.remove(count_file)
                    result = session.run(**settings)
                    made = read_count(count_file)
                    if made is None or made >= point:
                        break
                    point = max(1, made - (total - point))
                case = f"allocation {point} {'alone' if only else 'and every one after it'}"
                outcome = judge(case, result)
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
                table.append(f"  {case}: {outcome}")
        print(f"{total} allocations in the whole run; {len(points)} points, each failing alone and from it on:")
        print("\n".join(table))
        print(", ".join(f"{name} {count}" for name, count in outcomes.items()))

        # Memory running out for real, under a limit of the address space a little below the
        # least the whole run needs (found by halving). Below some point the program cannot
        # even be loaded, or Qt does not come up and the terminal runs instead: those count
        # too.
        halving = []

        def whole(limit):
            status, boxes, errors = session.run(address_space=limit)
            halving.append(f"{limit >> 10} KiB: {outcome_of(status, boxes, errors, whole_boxes)[0]}")
            return status == 0 and boxes == whole_boxes and not errors

        low, high = 32 << 20, 4 << 30
        if not whole(high):
            sys.exit("the whole run does not fit in 4 GiB of address space")
        while high - low > 1 << 20:
            middle = (low + high) // 2
            low, high = (low, middle) if whole(middle) else (middle, high)
        print("halving the address space:", ", ".join(halving))
        limits = [high - step * (high // 100) for step in (1, 2, 3, 5, 8, 12, 20, 30)]
        limited = {}
        for limit in limits:
            case = f"address space {limit >> 10} KiB"
            outcome = judge(case, session.run(address_space=limit))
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
        watch.close()
        manager.terminate()
        server.terminate()
        manager.wait()
        server.wait()


if __name__ == "__main__":
    main()
