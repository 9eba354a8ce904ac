#!/usr/bin/python3
"""The Windows executables under Wine: their sizes, the time from starting one to its first frame
on the X server, and the program process's memory then.

    PYTHONPATH=tests/support/python bench/windows_bench.py build/windows [--runs 20]

The first frame is when the X server holds the closed folder in Image1's box: the driver reads that
box straight from the server (XGetImage, well under a millisecond) in a loop from the moment it
starts the loader. Cold: no wineserver running, as when a user starts the program first; warm:
one kept alive, as for every start after the first within a few seconds. Memory: VmRSS and VmHWM
of the program's own process (the loader that became it), and the sum of VmRSS over every
process of the prefix (wineserver, services, explorer and the rest), read at the first frame.
"""

import argparse
import ctypes
import json
import os
import statistics
import subprocess
import sys
import time

from picturelist_testing.images import Image
from picturelist_testing.processes import stop_process, wait_until
from picturelist_testing.wine import LOADERS, WineScreen, WineTemplate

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


def folder_pixels():
    folders = Image.load(os.path.join(SOURCE, "resources", "pictures", "folders.bmp"), "-fill", "white", "-opaque", "#FF00FF")
    closed = folders.crop(0, 0, PICTURE, PICTURE)
    return [(r << 16) | (g << 8) | b for (r, g, b) in (closed.pixel(x, y) for y in range(PICTURE) for x in range(PICTURE))]


def memory_of(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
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
    process = subprocess.Popen([LOADERS[arch_of(executable)], executable], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_until(lambda: region.pixels(*box) == expected, timeout=30, interval=0.001, what="the first frame")
        elapsed = (time.monotonic() - started) * 1000
        return elapsed, memory_of(process.pid), prefix_rss(screen.prefix)
    finally:
        stop_process(process)


def arch_of(executable):
    return "x86_64" if "x86_64" in os.path.basename(executable) else "i686"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("windows", help="the folder make windows writes")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--template", default=os.path.join(SOURCE, "build", "wine-templates"))
    args = parser.parse_args()
    template = WineTemplate(args.template).ensure()
    expected = folder_pixels()
    definition = json.load(open(os.path.join(SOURCE, "resources", "Unit2.json"), encoding="utf-8"))
    image1 = next(c["properties"] for c in definition["components"] if c["name"] == "Image1")
    rows = []
    for arch in ("i686", "x86_64"):
        executable = os.path.join(os.path.abspath(args.windows), f"picturelist-{arch}.exe")
        size = os.path.getsize(executable) / 1024
        results = {}
        for mode in ("cold", "warm"):
            screen = WineScreen(template, persistent=(mode == "warm"))
            with screen:
                # Where the client area is, found once by the test driver's own means.
                program = screen.program(executable)
                program.landmark = (Image.load(os.path.join(SOURCE, "resources", "pictures", "folders.bmp"),
                                               "-fill", "white", "-opaque", "#FF00FF").crop(0, 0, PICTURE, PICTURE),
                                    (image1["Left"], image1["Top"]))
                with program:
                    program.find_window()
                    x, y = program.to_screen(image1["Left"], image1["Top"])
                if mode == "cold":
                    screen.wait_for_wine(timeout=60)
                region = Region(screen.display)
                times, own, everything = [], [], []
                for _ in range(args.runs):
                    elapsed, memory, total = first_frame(screen, region, executable, (x, y, PICTURE, PICTURE), expected)
                    times.append(elapsed)
                    own.append(memory)
                    everything.append(total)
                    if mode == "cold":
                        screen.wait_for_wine(timeout=60)
                results[mode] = (statistics.median(times), own, everything)
        cold, warm = results["cold"], results["warm"]
        rows.append((arch, size, cold[0], warm[0],
                     statistics.median(m["VmRSS"] for m in warm[1]), statistics.median(m["VmHWM"] for m in warm[1]),
                     statistics.median(warm[2])))
    print(f"{args.runs} starts each; load average {os.getloadavg()[0]:.2f}")
    print("| executable | size (KiB) | first frame, cold (ms) | first frame, warm (ms) | program RSS (MiB) | program peak (MiB) | all Wine processes RSS (MiB) |")
    print("|---|---|---|---|---|---|---|")
    for arch, size, cold, warm, rss, hwm, total in rows:
        print(f"| picturelist-{arch}.exe | {size:.0f} | {cold:.0f} | {warm:.0f} | {rss:.1f} | {hwm:.1f} | {total:.0f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
