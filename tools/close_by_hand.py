#!/usr/bin/python3
"""Closes the program the way a person does, many times over, and says how long each exit took.

    close_by_hand.py PROGRAM x11|weston key|button RUNS

x11 is Xvfb with openbox, weston is weston shown on Xvfb; key is Alt+F4, button the title bar's
close button (openbox's on X11, Qt's on weston). Each run waits 0.3 to 1.5 s after the window
shows, as a person looks before closing, then closes it and waits up to 20 s for the process to
end. A process still running by then has hung: the script says whether its window is gone and
prints every thread's stack (gdb). Run it inside dbus-run-session with A11Y=1 to have Qt's
accessibility bridge on, as under a screen reader.
"""

import os
import random
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support", "python"))
from picturelist_testing.screens import Screen, WaylandScreen  # noqa: E402

EXIT_SECONDS = 20


def close_button(screen, window):
    """The centre of openbox's close button: the frame's top-right corner, inside its border."""
    info = screen.run(["xwininfo", "-id", str(window)]).stdout
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    width = int(re.search(r"Width:\s+(\d+)", info).group(1))
    extents = screen.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).stdout
    _, right, top, _ = (int(value) for value in re.findall(r"\d+", extents.split("=", 1)[1]))
    return x + width + right - 11, y - top // 2


def describe_hang(program, weston):
    shown = bool(program._windows()) if weston else "not looked up on X11"
    print("  window still shown: %s" % shown)
    pid = program.process.pid
    stacks = subprocess.run(["gdb", "-batch", "-p", str(pid), "-ex", "thread apply all bt 12"],
                            capture_output=True, text=True, timeout=120)
    print(stacks.stdout[-6000:])


def main():
    if len(sys.argv) != 5 or sys.argv[2] not in ("x11", "weston") or sys.argv[3] not in ("key", "button"):
        sys.exit(__doc__)
    path, platform, how, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    weston = platform == "weston"
    env = {}
    if os.environ.get("A11Y"):
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"]}
    pause = random.Random(7)
    hung, exits = 0, []
    with (WaylandScreen() if weston else Screen(1024, 768, window_manager=True)) as screen:
        for run in range(runs):
            with screen.program(path, env) as program:
                program.find_window()
                time.sleep(pause.uniform(0.3, 1.5))
                if how == "key":
                    program.focus()
                    closed = time.monotonic()
                    screen.key("alt+F4")
                elif weston:
                    closed = time.monotonic()
                    program.request_close()
                else:
                    x, y = close_button(screen, program.window)
                    closed = time.monotonic()
                    screen.click(x, y)
                try:
                    status = program.process.wait(EXIT_SECONDS)
                    exits.append(time.monotonic() - closed)
                    print("%d: exit status %d after %.3f s" % (run, status, exits[-1]), flush=True)
                except subprocess.TimeoutExpired:
                    hung += 1
                    print("%d: still running %d s after the close" % (run, EXIT_SECONDS), flush=True)
                    describe_hang(program, weston)
    exits.sort()
    print("%s %s%s: %d runs, %d hung; exit after the close: median %.3f s, longest %.3f s" % (
        platform, how, " with accessibility" if env else "", runs, hung,
        exits[len(exits) // 2] if exits else 0, exits[-1] if exits else 0))


if __name__ == "__main__":
    main()
