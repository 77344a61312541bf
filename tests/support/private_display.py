"""A private X server for the tests that drive the real program from Python."""

import os
import subprocess
import sys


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
