#!/usr/bin/python3
"""The Windows executables under Wine beside the plain Win32 program of the same window
(bench/plain_win32.cpp, the anchor): their sizes, the time from starting one to its first frame on
the X server, and the program process's memory then.

    PYTHONPATH=tests/support/python bench/windows_bench.py build/windows [--runs 15]

The first frame is when the X server holds the closed folder in Image1's box: the driver reads that
box straight from the server (XGetImage, well under a millisecond) in a loop from the moment it
starts the loader. The program and the anchor are started in turns, in a shuffled order each round
(a fixed seed), so that both see the same machine. Cold: no wineserver running, as when a user
starts the program first; warm: one kept alive, as for every start after the first within a few
seconds. Memory at the first frame: RssAnon (private memory: heap, stacks, the image's written
pages) and VmRSS of the program's own process (the loader that became it), and the sum of VmRSS
over every process of the prefix. Medians, with the spread from the first to the third quartile.
"""

import argparse
import ctypes
import json
import os
import random
import statistics
import subprocess
import sys
import time

from picturelist_testing.images import Image
from picturelist_testing.processes import stop_process, wait_until
from picturelist_testing.wine import LOADERS, WineScreen, WineTemplate, architecture

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PICTURE = 16


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the driver reads them.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Region:
    """Boxes of the root window read straight from the X server, as 0xRRGGBB values."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2
        self.xlib.XGetImage.argtypes += [ctypes.c_ulong, ctypes.c_int]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.connection = self.xlib.XOpenDisplay(display.encode())
        self.root = self.xlib.XDefaultRootWindow(self.connection)

    def pixels(self, x, y, width, height):
        image = self.xlib.XGetImage(self.connection, self.root, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        try:
            # A 24-bit screen keeps each pixel in 32 bits, blue first.
            info = image.contents
            values = []
            for dy in range(height):
                row = info.data[dy * info.bytes_per_line : dy * info.bytes_per_line + 4 * width]
                values += [(row[4 * i + 2] << 16) | (row[4 * i + 1] << 8) | row[4 * i] for i in range(width)]
            return values
        finally:
            self.xlib.XFree(image.contents.data)
            self.xlib.XFree(image)


def folder_picture():
    """The closed folder as the image list hands it out: its transparent (magenta) pixels white."""
    folders = Image.load(os.path.join(SOURCE, "resources", "pictures", "folders.bmp"), "-fill", "white", "-opaque", "#FF00FF")
    return folders.crop(0, 0, PICTURE, PICTURE)


def folder_pixels():
    closed = folder_picture()
    return [(r << 16) | (g << 8) | b for (r, g, b) in (closed.pixel(x, y) for y in range(PICTURE) for x in range(PICTURE))]


def memory_of(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "RssAnon"):
                fields[key] = int(value.split()[0]) / 1024
    return fields


def prefix_rss(prefix):
    total = 0.0
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as stream:
                if f"WINEPREFIX={prefix}".encode() not in stream.read().split(b"\0"):
                    continue
            total += memory_of(name).get("VmRSS", 0.0)
        except OSError:
            continue
    return total


def first_frame(screen, region, executable, box, expected):
    """(ms to the first frame, the process's memory then, the prefix's) for one start."""
    env = screen.wine_env()
    started = time.monotonic()
    process = subprocess.Popen([LOADERS[architecture(executable)], executable], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_until(lambda: region.pixels(*box) == expected, timeout=30, interval=0.001, what="the first frame")
        elapsed = (time.monotonic() - started) * 1000
        return elapsed, memory_of(process.pid), prefix_rss(screen.prefix)
    finally:
        stop_process(process)


def quartiles(values):
    """(median, first quartile, third quartile)."""
    first, median, third = statistics.quantiles(values, n=4, method="inclusive")
    return median, first, third


def spread(values, digits=0):
    median, first, third = quartiles(values)
    return f"{median:.{digits}f} ({first:.{digits}f}–{third:.{digits}f})"


def measure(template, executables, runs, mode, seed):
    """{executable: [(ms, own memory, prefix RSS)]} for `runs` interleaved starts of each."""
    definition = json.load(open(os.path.join(SOURCE, "resources", "Unit2.json"), encoding="utf-8"))
    image1 = next(c["properties"] for c in definition["components"] if c["name"] == "Image1")
    landmark = folder_picture()
    expected = folder_pixels()
    screen = WineScreen(template, persistent=(mode == "warm"))
    with screen:
        boxes = {}
        for executable in executables:
            # Where the client area is, found once for each by the test driver's own means.
            program = screen.program(executable)
            program.landmark = (landmark, (image1["Left"], image1["Top"]))
            with program:
                program.find_window()
                x, y = program.to_screen(image1["Left"], image1["Top"])
            boxes[executable] = (x, y, PICTURE, PICTURE)
            if mode == "cold":
                screen.wait_for_wine(timeout=60)
        region = Region(screen.display)
        order = random.Random(seed)
        results = {executable: [] for executable in executables}
        for _ in range(runs):
            for executable in order.sample(executables, len(executables)):
                results[executable].append(first_frame(screen, region, executable, boxes[executable], expected))
                if mode == "cold":
                    screen.wait_for_wine(timeout=60)
        return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("windows", help="the folder make windows writes")
    parser.add_argument("--anchor", default=os.path.join(SOURCE, "build-windows-{arch}", "bench", "plain_win32.exe"),
                        help="the anchor of each architecture ({arch} is i686 or x86_64); the Windows presets build it")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--modes", default="warm,cold", help="warm, cold or both")
    parser.add_argument("--template", default=os.path.join(SOURCE, "build", "wine-templates"))
    args = parser.parse_args()
    template = WineTemplate(args.template).ensure()
    rows, ratios = [], []
    for arch in ("i686", "x86_64"):
        program = os.path.join(os.path.abspath(args.windows), f"picturelist-{arch}.exe")
        anchor = os.path.abspath(args.anchor.format(arch=arch))
        for mode in args.modes.split(","):
            results = measure(template, [program, anchor], args.runs, mode, seed=40)
            medians = {}
            for executable, label in ((program, f"picturelist-{arch}.exe"), (anchor, f"anchor {arch}")):
                times = [ms for ms, _, _ in results[executable]]
                private = [own["RssAnon"] for _, own, _ in results[executable]]
                rss = [own["VmRSS"] for _, own, _ in results[executable]]
                everything = [total for _, _, total in results[executable]]
                medians[executable] = (statistics.median(times), statistics.median(private))
                rows.append((label, mode, os.path.getsize(executable) / 1024, spread(times), spread(private, 2),
                             spread(rss, 1), spread(everything)))
            ratios.append((arch, mode, medians[program][0] / medians[anchor][0], medians[program][1] / medians[anchor][1],
                           os.path.getsize(program) / os.path.getsize(anchor)))
    print(f"{args.runs} interleaved starts each; load average {os.getloadavg()[0]:.2f}; median (first–third quartile)")
    print("| executable | start | size (KiB) | first frame (ms) | private memory, RssAnon (MiB) | program RSS (MiB) | all Wine processes RSS (MiB) |")
    print("|---|---|---|---|---|---|---|")
    for label, mode, size, times, private, rss, everything in rows:
        print(f"| {label} | {mode} | {size:.0f} | {times} | {private} | {rss} | {everything} |")
    print()
    print("| program over anchor | start | first frame | private memory | size |")
    print("|---|---|---|---|---|")
    for arch, mode, frame, private, size in ratios:
        print(f"| {arch} | {mode} | {frame:.2f} x | {private:.2f} x | {size:.0f} x |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
