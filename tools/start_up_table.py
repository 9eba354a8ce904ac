#!/usr/bin/python3
"""Starts the program and a plain Qt window side by side in the cases where the world is short
(no display, a display that goes away, platforms that do not run, little memory, absurd scale
settings, bad arguments, output nobody can write), and prints one Markdown table of what each did.

    PYTHONPATH=tests/support/python tools/start_up_table.py build/picturelist build/bench/ordinary_qt

The plain window is bench/ordinary_qt.cpp: the program's window written with Qt alone (a QWidget
with a QComboBox and QLabels). Each case runs both the same way, one after the other, on an Xvfb
screen of the script's own, and says: "window" where the window showed (and "list opens" where a
click on the list opened it), the exit status or the signal that ended it, or "waits" where it
neither showed a window nor ended within the wait. Beside it, the last line the program wrote.
"""

import argparse
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

from picturelist_testing.screens import Screen
from picturelist_testing.xlib import send_close_request

# How long a start may take before it counts as waiting for good.
WAIT = 12
# Where the list's field is in the window's design, and the design's width.
FIELD_CENTRE = (117 + 135 // 2, 132 + 22 // 2)
DESIGN_WIDTH = 544


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the built picturelist")
    parser.add_argument("plain", help="the plain Qt window (build/bench/ordinary_qt)")
    parser.add_argument("--only", help="only the cases whose name contains this")
    return parser.parse_args()


def limited(limit_kib):
    def apply():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        if limit_kib is not None:
            resource.setrlimit(resource.RLIMIT_AS, (limit_kib * 1024, limit_kib * 1024))

    return apply


def visible_windows(screen, pid):
    found = screen.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
    return found.stdout.split()


def geometry(screen, window):
    info = screen.run(["xwininfo", "-id", window], check=False).stdout
    values = dict(line.strip().partition(":")[::2] for line in info.splitlines())
    keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
    return tuple(int(values[key]) for key in keys) if all(key in values for key in keys) else None


def status_text(code):
    if code < 0:
        return "signal %s" % signal.Signals(-code).name
    return "status %d" % code


def last_line(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        lines = [line.strip() for line in file.read().splitlines() if line.strip()]
    if not lines:
        return ""
    line = lines[-1]
    return line if len(line) <= 150 else line[:147] + "..."


class Case:
    def __init__(self, name, args=(), env=None, limit_kib=None, argv0=None, stdout=None, display_goes=False,
                 no_display=False, stderr_too=False):
        self.name = name
        self.args = list(args)
        self.env = env or {}
        self.limit_kib = limit_kib
        self.argv0 = argv0
        self.stdout = stdout
        self.display_goes = display_goes
        self.no_display = no_display
        self.stderr_too = stderr_too


def run(case, path, screen):
    """What the program at path did in the case: (outcome, the last line it wrote)."""
    own_screen = None
    if case.display_goes:
        own_screen = Screen(1024, 768)
        own_screen.start()
        screen = own_screen
    try:
        with tempfile.TemporaryDirectory(prefix="start-up-table-") as home:
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "HOME": home,
                   "XDG_RUNTIME_DIR": home}
            if not case.no_display:
                env["DISPLAY"] = screen.display
            env["FIRST_FRAME_KEEP_RUNNING"] = "1"
            env.update(case.env)
            env = {key: value for key, value in env.items() if value is not None}
            errors = os.path.join(home, "errors")
            command = [path, *case.args]
            if case.argv0 is not None:
                command = ["/bin/bash", "-c", 'exec -a "$0" "$@"', case.argv0, *command]
            with open(errors, "w") as error_file, open(case.stdout or os.devnull, "w") as out_file:
                process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=out_file,
                                           stderr=out_file if case.stderr_too else error_file,
                                           preexec_fn=limited(case.limit_kib), start_new_session=True)
                try:
                    outcome = watch(process, screen, case)
                finally:
                    if process.poll() is None:
                        os.killpg(process.pid, signal.SIGKILL)
                        process.wait()
            return outcome, "" if case.stderr_too else last_line(errors)
    finally:
        if own_screen is not None:
            own_screen.stop()


def watch(process, screen, case):
    deadline = time.monotonic() + WAIT
    window = None
    while time.monotonic() < deadline and process.poll() is None:
        if not case.no_display:
            shown = visible_windows(screen, process.pid)
            if shown:
                window = shown[0]
                break
        time.sleep(0.1)
    if window is None:
        if process.poll() is None:
            return "waits, no window"
        return status_text(process.returncode)
    said = ["window"]
    if case.display_goes:
        time.sleep(1)
        screen.kill_server()
        try:
            process.wait(10)
            said.append("display gone: " + status_text(process.returncode))
        except subprocess.TimeoutExpired:
            said.append("display gone: waits")
        return ", ".join(said)
    # A click on the list's field, in the window's own scale, where it lies on the screen.
    time.sleep(0.3)
    place = geometry(screen, window)
    if place:
        x, y, width, _ = place
        scale = width / DESIGN_WIDTH
        cx, cy = x + int(FIELD_CENTRE[0] * scale), y + int(FIELD_CENTRE[1] * scale)
        if 0 <= cx < screen.size[0] and 0 <= cy < screen.size[1]:
            screen.run(["xdotool", "mousemove", "--sync", str(cx), str(cy), "click", "1"], check=False)
            opened = time.monotonic() + 4
            while time.monotonic() < opened and process.poll() is None:
                if len(visible_windows(screen, process.pid)) > 1:
                    said.append("list opens")
                    screen.run(["xdotool", "key", "Escape"], check=False)
                    break
                time.sleep(0.1)
            else:
                if process.poll() is None:
                    said.append("list does not open")
    if process.poll() is not None:
        said.append("then " + status_text(process.returncode))
        return ", ".join(said)
    send_close_request(screen.display, int(window))
    try:
        process.wait(10)
        said.append("closes with " + status_text(process.returncode))
    except subprocess.TimeoutExpired:
        said.append("does not close")
    return ", ".join(said)


def cases(screen):
    gone = next(":%d" % n for n in range(900, 1000) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
    yield Case("no display (neither DISPLAY nor WAYLAND_DISPLAY)", no_display=True)
    yield Case("DISPLAY naming no server", env={"DISPLAY": gone})
    yield Case("the display goes away", display_goes=True)
    yield Case("-display naming no server", ["-display", gone])
    yield Case("-platform bogus", ["-platform", "bogus"])
    yield Case("QT_QPA_PLATFORM=bogus", env={"QT_QPA_PLATFORM": "bogus"})
    yield Case("-platform linuxfb, no framebuffer", ["-platform", "linuxfb"])
    yield Case("-platform eglfs, no GPU", ["-platform", "eglfs"])
    for limit in range(70_000, 140_001, 5_000):
        yield Case("ulimit -v %d" % limit, limit_kib=limit)
    for name in ("QT_FONT_DPI", "QT_SCALE_FACTOR"):
        for value in ("10000" if name == "QT_FONT_DPI" else "100", "0", "garbage"):
            yield Case("%s=%s" % (name, value), env={name: value})
    yield Case("QT_FONT_DPI=10000, Qt's scaling off", env={"QT_FONT_DPI": "10000", "QT_ENABLE_HIGHDPI_SCALING": "0"})
    yield Case("--help", ["--help"])
    yield Case("--version", ["--version"])
    yield Case("--frobnicate", ["--frobnicate"])
    yield Case("-style with no value", ["-style"])
    yield Case("a stray argument", ["leftover"])
    yield Case("-- -reverse", ["--", "-reverse"])
    yield Case("--frobnicate, no display", ["--frobnicate"], no_display=True)
    yield Case("an option of 100,000 characters", ["-" + "x" * 100_000])
    yield Case("argv[0] empty", argv0="")
    yield Case("argv[0] with a line break", argv0="pic\nturelist")
    yield Case("--help to /dev/full", ["--help"], stdout="/dev/full")
    yield Case("--version to /dev/full", ["--version"], stdout="/dev/full")
    yield Case("a run with its output and errors to /dev/full", stdout="/dev/full", stderr_too=True)


def cell(text):
    return text.replace("|", "\\|").replace("\n", " ")


def main():
    args = parse_args()
    with Screen(3840, 2160) as screen:
        print("| case | plain Qt window | picturelist | picturelist's last line |")
        print("|---|---|---|---|")
        for case in cases(screen):
            if args.only and args.only not in case.name:
                continue
            plain, _ = run(case, os.path.abspath(args.plain), screen)
            ours, line = run(case, os.path.abspath(args.program), screen)
            print("| %s | %s | %s | %s |" % (cell(case.name), cell(plain), cell(ours), cell(line)))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
