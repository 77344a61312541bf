#!/usr/bin/python3
"""The real program as a screen reader meets it, through the accessibility bus (AT-SPI).

A private X server and a private session bus with its own accessibility bus; the program runs
there and this script reads it as a screen reader does: the window's role and name, each
button's name and press action, the labels' texts, the Tab order, each box's text exactly, and
the keyboard focus back on the pressed button once its last box is closed. Then the lesson: F1
on a button shows a frame named after it whose code can be read, each box of the button moves
the caret to the line that showed it and the status line says which box it is, and the keyboard
alone goes into the lesson and closes it.

Usage: accessibility_test.py PROGRAM
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import designed_window  # noqa: E402
from private_display import start_x_server  # noqa: E402

TAB, SPACE, F1, ESCAPE = 0xFF09, 0x20, 0xFFBE, 0xFF1B
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)


def wait_for(find, seconds=20.0):
    """find()'s first true answer, asked again at each event the accessibility bus brings (see
    listen); None once seconds have passed."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found:
            return found
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        # One turn of the main loop, which the bus's next event ends, or the deadline.
        timer = GLib.timeout_source_new(max(1, int(left * 1000)))
        timer.set_callback(lambda *_: False)
        timer.attach(context)
        context.iteration(True)
        timer.destroy()


def listen(pyatspi):
    """Has every event that tells of a change a check waits for (a window, a state, a name, the
    caret, the children of an object) end the wait of wait_for."""
    pyatspi.Registry.registerEventListener(
        lambda event: None, "window", "focus", "object:state-changed", "object:children-changed",
        "object:property-change", "object:text-caret-moved")


def start_session_bus(environment):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environment, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        sys.exit("dbus-daemon gave no address")
    return bus, address


def main():
    program = sys.argv[1]

    runtime = tempfile.mkdtemp(prefix="szablony-a11y-")
    children = []
    try:
        server, display = start_x_server()
        children.append(server)
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                                    "AT_SPI_BUS_ADDRESS", "QT_SCALE_FACTOR")}
        environment.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, LC_ALL="C")
        bus, address = start_session_bus(environment)
        children.append(bus)
        environment["DBUS_SESSION_BUS_ADDRESS"] = address
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=environment,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        children.append(launcher)
        # This script reads the same buses.
        os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=runtime)
        import pyatspi

        def registry_up():
            try:
                pyatspi.Registry.getDesktop(0)
                return True
            except Exception:
                return False
        # The bus is up once its launcher has its name on the session bus.
        named = subprocess.run(["gdbus", "wait", "--session", "--timeout", "20", "org.a11y.Bus"], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if named.returncode != 0 or not registry_up():
            sys.exit("the accessibility bus did not come up")
        listen(pyatspi)

        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        app_process = subprocess.Popen([program], env=environment, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL)
        children.append(app_process)
        run(pyatspi)
        check(app_process.poll() is None, "the program is still running after the boxes")
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(5)
                except subprocess.TimeoutExpired:
                    child.kill()
        shutil.rmtree(runtime, ignore_errors=True)

    print("%d failed checks" % len(failures))
    sys.exit(1 if failures else 0)


def run(pyatspi):
    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "Szablony":
                return app
        return None

    def window():
        app = application()
        if app is None:
            return None
        for child in app:
            if child is not None and child.name == designed_window.caption:
                return child
        return None

    main = wait_for(window)
    if main is None:
        check(False, "no window named with the caption on the accessibility bus")
        return
    check(main.getRoleName() == "frame", "the window is a frame, not a %r" % main.getRoleName())

    children = [c for c in main if c is not None]
    by_name = {}
    check(len(children) == len(designed_window.controls), "as many children as designed controls")
    for control, child in zip(designed_window.controls, children):
        role = "push button" if control["button"] else "label"
        check(child.getRoleName() == role, "%s is a %s, not a %r" % (control["name"], role, child.getRoleName()))
        check(child.name == control["caption"], "%s is named %r, not %r" % (control["name"], control["caption"], child.name))
        if control["button"]:
            actions = child.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            check("Press" in names, "%s can be pressed (actions %r)" % (control["name"], names))
            by_name[control["name"]] = child

    def focused():
        for name, button in by_name.items():
            if button.getState().contains(pyatspi.STATE_FOCUSED):
                return name
        return None

    def key(symbol):
        pyatspi.Registry.generateKeyboardEvent(symbol, None, pyatspi.KEY_SYM)

    # Tab follows the designed order, from the first tab stop round to it again.
    buttons = designed_window.tab_chain()
    order = [c["name"] for c in buttons] + [buttons[0]["name"]]
    visited = [wait_for(focused)]
    for _ in order[1:]:
        before = visited[-1]
        key(TAB)
        visited.append(wait_for(lambda: (lambda now: now if now and now != before else None)(focused()), 5))
    check(visited == order, "Tab visits %r, not %r" % (visited, order))

    # Each button in tab order: Space presses it; each box is read and closed with Space; the
    # focus then is back on the button.
    # The box on screen now; a box closed but not yet gone from the bus is not shown any more.
    def open_box():
        app = application()
        for child in app:
            if (child is not None and child.getRoleName() in ("dialog", "alert")
                    and child.getState().contains(pyatspi.STATE_SHOWING)):
                return child
        return None

    # Space goes where the keyboard is: the box is the active window, or holds the focus.
    def has_keyboard(box):
        try:
            if box.getState().contains(pyatspi.STATE_ACTIVE):
                return True
            return any(part.getState().contains(pyatspi.STATE_FOCUSED) for part in descendants(box))
        except Exception:  # gone from the bus
            return False

    def gone(box):
        try:
            return not box.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:  # no longer on the bus at all
            return True

    def box_text(box):
        # The box is captioned with the title; its text is the name of the label that has one
        # (the icon's label has none), exactly, trailing spaces included.
        check(box.name == "Szablony", "a box captioned %r" % box.name)
        for child in box:
            if child is not None and child.getRoleName() == "label" and child.name:
                return child.name
        return None

    for control in buttons:
        name = control["name"]
        expected = designed_window.texts_of(name)
        # The Tab from the previous button may still be on its way on a busy machine.
        current = wait_for(lambda: (lambda now: now if now == name else None)(focused()), 5) or focused()
        check(current == name, "the focus is on %s before pressing it, not %r" % (name, current))
        key(SPACE)
        texts = []
        for _ in expected:
            box = wait_for(lambda: open_box(), 10)
            if box is None:
                break
            texts.append(box_text(box))
            check(wait_for(lambda: has_keyboard(box), 5), "the box %r of %s has the keyboard" % (texts[-1], name))
            key(SPACE)
            check(wait_for(lambda: gone(box), 5), "the box %r of %s closes on Space" % (texts[-1], name))
        check(texts == expected, "%s shows %r, not %r" % (name, texts, expected))
        back = wait_for(lambda: focused() == name, 5)
        check(back, "the focus is back on %s after its last box (it is on %r)" % (name, focused()))
        key(TAB)

    check_lesson(pyatspi, application, focused, key, open_box, gone, has_keyboard)


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


# The button whose lesson is read through the bus, and what the window says of it.
LESSON_BUTTON = "Button3"


def check_lesson(pyatspi, application, focused, key, open_box, gone, has_keyboard):
    caption = next(c["caption"] for c in designed_window.controls if c["name"] == LESSON_BUTTON)
    boxes = len(designed_window.texts_of(LESSON_BUTTON))
    for _ in range(len(designed_window.controls) + 2):
        before = focused()
        if before == LESSON_BUTTON:
            break
        key(TAB)
        wait_for(lambda: (lambda now: now is not None and now != before)(focused()), 2)
    check(focused() == LESSON_BUTTON, "Tab reaches %s (the focus is on %r)" % (LESSON_BUTTON, focused()))

    def lesson():
        app = application()
        for child in app or []:
            if (child is not None and child.name == caption
                    and child.getState().contains(pyatspi.STATE_SHOWING)):
                return child
        return None

    key(F1)
    frame = wait_for(lesson, 10)
    check(frame is not None, "F1 on %s shows a window named %r" % (LESSON_BUTTON, caption))
    if frame is None:
        return
    check(frame.getRoleName() == "frame", "the lesson is a frame, not a %r" % frame.getRoleName())
    parts = list(descendants(frame))
    code = next((p for p in parts if p.getRoleName() == "text"), None)
    status = next((p for p in parts if p.getRoleName() == "label"), None)
    check(code is not None and status is not None, "the lesson has its code and its status line")
    if code is None or status is None:
        return
    text = code.queryText()
    whole = text.getText(0, -1)
    declaration = 'TKlasa2<int, AnsiString> a = TKlasa2<int, AnsiString>(1, "Malleus");'
    check(declaration in whole, "the code read through the bus holds the declaration of a")
    check("templates/TKlasa2.h" in whole, "the code read through the bus holds templates/TKlasa2.h")

    # The button pressed from the keyboard: each box moves the caret to the line that showed
    # it, which is what a screen reader reads out, and the status line names the box.
    check(wait_for(lambda: focused() == LESSON_BUTTON, 5), "the focus stays on %s after F1" % LESSON_BUTTON)
    key(SPACE)
    for index in range(1, boxes + 1):
        box = wait_for(lambda: open_box(), 10)
        if box is None:
            check(False, "box %d of %s opens" % (index, LESSON_BUTTON))
            break
        of = "%d of %d" % (index, boxes)
        said = wait_for(lambda: (lambda name: name if of in name else None)(status.name), 5)
        check(said, "the status line names box %s (it says %r)" % (of, status.name))
        caret = text.caretOffset
        line = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
        check("ShowMessage(" in line, "box %d: the caret is on the line that shows it, not %r" % (index, line))
        check(wait_for(lambda: has_keyboard(box), 5), "box %d of %s has the keyboard" % (index, LESSON_BUTTON))
        key(SPACE)
        check(wait_for(lambda: gone(box), 5), "box %d of %s closes on Space" % (index, LESSON_BUTTON))

    # F1 again goes into the lesson; Escape there closes it and gives the window back.
    wait_for(lambda: focused() == LESSON_BUTTON, 5)
    key(F1)
    inside = wait_for(lambda: code.getState().contains(pyatspi.STATE_FOCUSED), 5)
    check(inside, "F1 again on the same button puts the focus into the lesson's code")
    key(ESCAPE)
    check(wait_for(lambda: lesson() is None, 5), "Escape closes the lesson")
    check(wait_for(lambda: focused() == LESSON_BUTTON, 5), "after Escape the focus is on %s again" % LESSON_BUTTON)


if __name__ == "__main__":
    main()
