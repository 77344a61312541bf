"""A private X server for the tests that drive the real program from Python."""

import os
import select
import subprocess
import sys
import time


def start_x_server(screen="1920x1080x24"):
    """Starts Xvfb on a display of its own choosing: the server and its DISPLAY."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        sys.exit("Xvfb gave no display number: run tools/ensure-packages")
    return server, ":" + number


class ServerWatch:
    """A connection of the test's own to the X server, for waiting on what happens there: each
    window made, mapped, unmapped or destroyed on the root, each change to a property of the
    root (a window manager names itself there), and drawing in the windows watch_drawing names
    (DAMAGE) wake a wait. Needs python-xlib (Debian's python3-xlib)."""

    def __init__(self, display):
        from Xlib import X, display as xdisplay
        from Xlib.ext import damage
        self._damage = damage
        self.display = xdisplay.Display(display)
        # A window watched for drawing may be gone by then: the errors of the DAMAGE requests
        # about it say only that.
        self._damage_opcode = (self.display.query_extension("DAMAGE").major_opcode
                               if self.display.has_extension("DAMAGE") else None)
        self.display.set_error_handler(self._error)
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.PropertyChangeMask)
        self.display.sync()

    def _error(self, error, request):
        if error.major_opcode != self._damage_opcode:
            print("X protocol error:", error, file=sys.stderr)

    def root_property(self, name):
        """A property of the root window, as a list of numbers; empty where it is not set."""
        value = self.root.get_full_property(self.display.intern_atom(name), 0)
        return list(value.value) if value is not None else []

    def watch_drawing(self, window):
        """Has drawing in the window (its id) wake a wait; what forget_drawing takes back, or
        None where the server has no DAMAGE or the window is gone."""
        from Xlib import error
        if not self.display.has_extension("DAMAGE"):
            return None
        try:
            self.display.damage_query_version()
            drawable = self.display.create_resource_object("window", int(window))
            watched = drawable.damage_create(self._damage.DamageReportRawRectangles)
            self.display.sync()
            return watched
        except error.XError:
            return None

    def forget_drawing(self, watched):
        from Xlib import error
        if watched is None:
            return
        try:
            self.display.damage_destroy(watched)
            self.display.sync()
        except error.XError:
            pass

    def wait_until(self, holds, seconds, process=None):
        """holds()'s first true answer, asked again at each event; None when seconds pass, or
        process (a subprocess.Popen) ends, first."""
        deadline = time.monotonic() + seconds
        ended = os.pidfd_open(process.pid) if process is not None and process.poll() is None else None
        try:
            while True:
                while self.display.pending_events():
                    self.display.next_event()
                found = holds()
                if found:
                    return found
                left = deadline - time.monotonic()
                if left <= 0 or (process is not None and process.poll() is not None):
                    return None
                if self.display.pending_events():
                    continue
                ready, _, _ = select.select([self.display.fileno()] + ([ended] if ended is not None else []), [], [], left)
                if ended is not None and ended in ready:
                    return holds() or None
        finally:
            if ended is not None:
                os.close(ended)

    def close(self):
        self.display.close()
