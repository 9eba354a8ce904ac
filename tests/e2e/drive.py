"""Drives the built program on a real X server: the end-to-end tests and the tour share it.

Everything goes through separate processes: Xvfb for the screen, openbox when a window manager
is wanted, xdotool for the pointer and the keyboard, xwininfo and xprop for geometry, and
ImageMagick's `import` for screenshots (it captures popups, which `xwd -root` paints black).
Waiting is done by polling with a deadline, never by a fixed sleep.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

# Generous, so that a loaded CI machine is not mistaken for a fault; the polls return as soon
# as the awaited thing has happened.
DEFAULT_TIMEOUT = 20.0

WINDOW_NAME = "Form1"


class DriveError(RuntimeError):
    pass


def wait_until(probe, timeout=DEFAULT_TIMEOUT, interval=0.02, what="the condition"):
    """Calls probe until it returns something true and returns that; raises after the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise DriveError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class Image:
    """An RGB picture as the screen shows it, addressed as pixel(x, y) -> (r, g, b)."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = bytes(data)

    @classmethod
    def from_ppm(cls, blob):
        # Binary PPM: "P6", width, height, maximum, each followed by one whitespace, then RGB bytes.
        fields = []
        pos = 0
        while len(fields) < 4:
            while blob[pos : pos + 1].isspace():
                pos += 1
            if blob[pos : pos + 1] == b"#":
                pos = blob.index(b"\n", pos) + 1
                continue
            end = pos
            while not blob[end : end + 1].isspace():
                end += 1
            fields.append(blob[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise DriveError("not an 8-bit binary PPM picture")
        width, height = int(fields[1]), int(fields[2])
        pos += 1
        return cls(width, height, blob[pos : pos + width * height * 3])

    @classmethod
    def load(cls, path, *options):
        """Any picture ImageMagick reads, as RGB; options go to `convert` before the output."""
        blob = subprocess.run(
            ["convert", str(path), *options, "-depth", "8", "ppm:-"], check=True, capture_output=True, timeout=60
        ).stdout
        return cls.from_ppm(blob)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel {x},{y} outside a {self.width}x{self.height} picture")
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def crop(self, x, y, width, height):
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise IndexError(f"{width}x{height}+{x}+{y} outside a {self.width}x{self.height} picture")
        stride = self.width * 3
        rows = [self.data[(y + r) * stride + x * 3 : (y + r) * stride + (x + width) * 3] for r in range(height)]
        return Image(width, height, b"".join(rows))

    def colours(self):
        return {self.pixel(x, y) for y in range(self.height) for x in range(self.width)}

    def find(self, template, left, top, right, bottom):
        """Top-left corners (x, y), within the given bounds, where template appears pixel for pixel."""
        found = []
        row_bytes = template.width * 3
        first_row = template.data[:row_bytes]
        for y in range(max(top, 0), min(bottom, self.height - template.height + 1)):
            for x in range(max(left, 0), min(right, self.width - template.width + 1)):
                if self.crop(x, y, template.width, 1).data != first_row:
                    continue
                if self.crop(x, y, template.width, template.height).data == template.data:
                    found.append((x, y))
        return found

    def __eq__(self, other):
        return isinstance(other, Image) and (self.width, self.height, self.data) == (
            other.width,
            other.height,
            other.data,
        )

    def to_ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data

    def save(self, path):
        """Saves in the format the file name says (PNG for the tour)."""
        # Without dates or other metadata: the same picture gives the same file.
        subprocess.run(["convert", "ppm:-", "-strip", str(path)], input=self.to_ppm(), check=True, timeout=60)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# Xlib's default handler ends the process on any error, such as a window that has just gone.
_ignore_x_errors = _X_ERROR_HANDLER(lambda display, error: 0)


def send_close_request(display, window):
    """Asks a window to close as a window manager does: a WM_DELETE_WINDOW client message.

    xdotool 3.2016's windowclose destroys the window instead, and wmctrl's request needs a
    window manager to pass it on; this works on a bare X server too.
    """
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
    xlib.XSetErrorHandler.restype = ctypes.c_void_p
    xlib.XSetErrorHandler(_ignore_x_errors)
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise DriveError(f"cannot open display {display}")
    try:
        event = _XEvent()
        message = event.xclient
        message.type = 33  # ClientMessage
        message.window = window
        message.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        message.format = 32
        message.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        message.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event)):
            raise DriveError("the close request could not be sent")
    finally:
        xlib.XCloseDisplay(connection)  # flushes the request


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """Runs in each child before it starts: the child gets SIGTERM when the driver dies, even
    when the driver is killed and cannot clean up, so no X server is left behind."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _stop(process, timeout=5.0):
    """Ends a process we started: politely first, then for good."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


class _Started:
    """Started on entering a with block and stopped on leaving it, or when starting fails half-way."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()


class Screen(_Started):
    """A virtual X screen (Xvfb) on a free display, optionally managed by openbox."""

    def __init__(self, width=1024, height=768, window_manager=False):
        self.size = (width, height)
        self.want_window_manager = window_manager
        self.display = None
        self._xvfb = None
        self._wm = None
        self._wm_home = None

    def start(self):
        read_end, write_end = os.pipe()
        try:
            # Without -noreset the server resets each time its last client leaves, and a client
            # connecting just then is refused.
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % self.size]
                + ["-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,),
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
                start_new_session=True,
                preexec_fn=_die_with_parent,
            )
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + DEFAULT_TIMEOUT
            # Xvfb writes the display number it chose, then a newline, once it accepts clients.
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self._xvfb.poll() is not None:
                    raise DriveError("Xvfb did not start")
                if not select.select([read_end], [], [], min(remaining, 0.5))[0]:
                    continue
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise DriveError("Xvfb closed its display pipe without a display number")
                number += chunk
            self.display = ":" + number.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if self.want_window_manager:
            self._start_window_manager()

    def _start_window_manager(self):
        # openbox keeps a log under its own HOME, away from the program's.
        self._wm_home = tempfile.mkdtemp(prefix="e2e-openbox-")
        env = self.env()
        env["HOME"] = self._wm_home
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            env.pop(name, None)
        self._wm = subprocess.Popen(
            ["openbox", "--sm-disable"],
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
            preexec_fn=_die_with_parent,
        )

        def managing():
            if self._wm.poll() is not None:
                raise DriveError("openbox exited at start")
            # A window manager announces itself on the root window once it manages windows.
            check = self.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout
            return "window id #" in check

        wait_until(managing, what="openbox to manage the screen")

    def stop(self):
        _stop(self._wm)
        self._wm = None
        _stop(self._xvfb)
        self._xvfb = None
        if self._wm_home:
            shutil.rmtree(self._wm_home, ignore_errors=True)
            self._wm_home = None

    @property
    def has_window_manager(self):
        return self._wm is not None

    def env(self):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.display,
            "LANG": "C.UTF-8",
        }
        return env

    def run(self, args, check=True, timeout=DEFAULT_TIMEOUT, input=None):
        return subprocess.run(
            args, env=self.env(), check=check, capture_output=True, text=True, timeout=timeout, input=input
        )

    def xdotool(self, *args):
        return self.run(["xdotool", *map(str, args)]).stdout

    def screenshot(self):
        blob = subprocess.run(
            ["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"],
            env=self.env(),
            check=True,
            capture_output=True,
            timeout=DEFAULT_TIMEOUT,
        ).stdout
        return Image.from_ppm(blob)

    def wait_for_screen(self, probe, timeout=DEFAULT_TIMEOUT, what="the screen to show it"):
        """Takes screenshots until probe(image) is true; returns that screenshot."""
        found = []

        def attempt():
            image = self.screenshot()
            if probe(image):
                found.append(image)
                return True
            return False

        wait_until(attempt, timeout=timeout, interval=0.01, what=what)
        return found[0]

    def wait_for_stable_screen(self, timeout=DEFAULT_TIMEOUT):
        """Waits until two screenshots in a row are the same: painting has settled."""
        previous = [None]

        def settled(image):
            same = image == previous[0]
            previous[0] = image
            return same

        return self.wait_for_screen(settled, timeout=timeout, what="the screen to settle")

    def move_pointer(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)

    def click(self, x, y):
        self.move_pointer(x, y)
        self.xdotool("click", "1")

    def key(self, *keys):
        self.xdotool("key", "--delay", "20", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)


class Program(_Started):
    """The program under test, run as a separate process with an empty HOME and XDG folders."""

    def __init__(self, path, screen):
        self.path = str(path)
        self.screen = screen
        self.process = None
        self.window = None
        self.home = None
        self.stderr_path = None

    def start(self):
        self.home = tempfile.mkdtemp(prefix="e2e-home-")
        folders = {
            "HOME": "home",
            "XDG_CONFIG_HOME": "config",
            "XDG_DATA_HOME": "data",
            "XDG_CACHE_HOME": "cache",
            "XDG_STATE_HOME": "state",
            "XDG_RUNTIME_DIR": "runtime",
        }
        env = self.screen.env()
        env["QT_QPA_PLATFORM"] = "xcb"
        for name, folder in folders.items():
            path = os.path.join(self.home, folder)
            os.mkdir(path, 0o700)
            env[name] = path
        self.folders = [env[name] for name in folders]
        self.stderr_path = os.path.join(self.home, "stderr.txt")
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(
                [self.path],
                env=env,
                stdin=subprocess.DEVNULL,
                stdout=stderr,
                stderr=stderr,
                start_new_session=True,
                preexec_fn=_die_with_parent,
            )

    def stop(self):
        _stop(self.process)
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None

    def output(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as stream:
            return stream.read()

    def files_written(self):
        """Every file or folder in the program's HOME and XDG folders, as paths relative to them."""
        written = []
        for top in self.folders:
            for root, dirs, files in os.walk(top):
                for name in dirs + files:
                    written.append(os.path.relpath(os.path.join(root, name), self.home))
        return sorted(written)

    def find_window(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program's window to be on the screen and returns its id."""

        def search():
            if self.process.poll() is not None:
                raise DriveError(f"the program exited with status {self.process.returncode}:\n{self.output()}")
            found = self.screen.run(
                ["xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW_NAME}$"], check=False
            ).stdout.split()
            return found[0] if found else None

        self.window = int(wait_until(search, timeout=timeout, what=f'a window named "{WINDOW_NAME}"'))
        return self.window

    def client_geometry(self):
        """(x, y, width, height) of the window's client area on the screen."""
        info = self.screen.run(["xwininfo", "-id", str(self.window)]).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (
            int(values["Absolute upper-left X"]),
            int(values["Absolute upper-left Y"]),
            int(values["Width"]),
            int(values["Height"]),
        )

    def frame_extents(self):
        """(left, right, top, bottom) of the window manager's frame; zeros when there is none."""
        line = self.screen.run(["xprop", "-id", str(self.window), "_NET_FRAME_EXTENTS"]).stdout
        if "=" not in line:
            return (0, 0, 0, 0)
        return tuple(int(value) for value in line.split("=")[1].split(","))

    def outer_geometry(self):
        """(x, y, width, height) of the window with its frame."""
        x, y, width, height = self.client_geometry()
        left, right, top, bottom = self.frame_extents()
        return (x - left, y - top, width + left + right, height + top + bottom)

    def wait_for_placement(self, outer, timeout=5.0):
        """Waits for the window to reach the outer geometry given; returns where it ended up.

        A window manager frames the window first and the program fits its size to the frame
        after that; neither happens at once."""
        last = [None]

        def placed():
            last[0] = self.outer_geometry()
            return last[0] == tuple(outer)

        try:
            wait_until(placed, timeout=timeout, what="the window's placement")
        except DriveError:
            pass
        return last[0]

    def focus(self):
        """Gives the window the keyboard focus; without a window manager nothing else does."""
        if self.screen.has_window_manager:
            self.screen.xdotool("windowactivate", "--sync", self.window)
        else:
            self.screen.xdotool("windowfocus", "--sync", self.window)

    def request_close(self):
        if self.screen.has_window_manager:
            # The window manager's own close key, as a user would close the window. A drop-down
            # that has only just closed can still hold the keyboard for a moment and swallow the
            # key, so like a user it presses again when nothing happened.
            for _ in range(3):
                self.focus()
                self.screen.key("alt+F4")
                try:
                    self.process.wait(3)
                    return
                except subprocess.TimeoutExpired:
                    pass
        else:
            send_close_request(self.screen.display, self.window)

    def wait_for_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise DriveError(f"the program did not exit within {timeout:.0f} s") from None

    def to_screen(self, x, y):
        """Screen coordinates of a point given in the window's client coordinates."""
        left, top, _, _ = self.client_geometry()
        return left + x, top + y


__all__ = [
    "DEFAULT_TIMEOUT",
    "DriveError",
    "Image",
    "Program",
    "Screen",
    "send_close_request",
    "wait_until",
]
