"""Drives the built program on a real X server or on Wayland: the end-to-end tests and the tour
share it.

Everything goes through separate processes: Xvfb for the screen, openbox when a window manager
is wanted, xdotool for the pointer and the keyboard, xwininfo and xprop for geometry, and
ImageMagick's `import` for screenshots (it captures popups, which `xwd -root` paints black).
On Wayland the compositor is weston, shown in a window on such an Xvfb screen: xdotool and
`import` work there as before, and weston's own scene graph tells where the windows are.
Waiting is done by polling with a deadline, never by a fixed sleep.
"""

import contextlib
import ctypes
import os
import re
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

    def scaled(self, factor):
        """Each pixel as a factor x factor block, as a screen of that density shows a picture drawn crisp."""
        rows = []
        for y in range(self.height):
            row = b"".join(self.data[(y * self.width + x) * 3 : (y * self.width + x) * 3 + 3] * factor for x in range(self.width))
            rows.extend([row] * factor)
        return Image(self.width * factor, self.height * factor, b"".join(rows))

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


@contextlib.contextmanager
def _x_connection(display):
    """An Xlib connection of the driver's own; closing it flushes what was asked of the server."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XChangeProperty.argtypes += [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    xlib.XDeleteProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
    xlib.XSetErrorHandler.restype = ctypes.c_void_p
    xlib.XSetErrorHandler(_ignore_x_errors)
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise DriveError(f"cannot open display {display}")
    try:
        yield xlib, connection
    finally:
        xlib.XCloseDisplay(connection)


def send_close_request(display, window):
    """Asks a window to close as a window manager does: a WM_DELETE_WINDOW client message.

    xdotool 3.2016's windowclose destroys the window instead, and wmctrl's request needs a
    window manager to pass it on; this works on a bare X server too.
    """
    with _x_connection(display) as (xlib, connection):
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


_XA_RESOURCE_MANAGER = 23
_XA_STRING = 31
_PROP_MODE_REPLACE = 0


def set_resources(display, text):
    """The screen's X resources, as `xrdb` sets them (Xft.dpi among them); None removes them all."""
    with _x_connection(display) as (xlib, connection):
        root = xlib.XDefaultRootWindow(connection)
        if text is None:
            xlib.XDeleteProperty(connection, root, _XA_RESOURCE_MANAGER)
        else:
            data = text.encode()
            xlib.XChangeProperty(
                connection, root, _XA_RESOURCE_MANAGER, _XA_STRING, 8, _PROP_MODE_REPLACE, data, len(data)
            )


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """Runs in each child before it starts: the child gets SIGTERM when the driver dies, even
    when the driver is killed and cannot clean up, so no X server is left behind."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _start_quietly(args, **options):
    """Starts a server or window manager of the tests' own: silent, in a session of its own, and
    ending with the driver."""
    return subprocess.Popen(
        args,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
        start_new_session=True,
        preexec_fn=_die_with_parent,
        **options,
    )


def stop_process(process, timeout=5.0):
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

    wayland = False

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
            self._xvfb = _start_quietly(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % self.size]
                + ["-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,),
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
        self._wm = _start_quietly(["openbox", "--sm-disable"], env=env)

        def managing():
            if self._wm.poll() is not None:
                raise DriveError("openbox exited at start")
            # openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK) well before it
            # manages windows: a window mapped in between is never managed and never shows. It is
            # ready once it has published its list of managed windows, empty as that list is.
            found = self.run(["xprop", "-root", "-notype", "_NET_CLIENT_LIST"], check=False).stdout
            return "window id #" in found

        wait_until(managing, what="openbox to manage the screen")

    def kill_server(self):
        """Takes the display away as a crash or a logout does: the X server dies at once."""
        self._xvfb.kill()
        self._xvfb.wait()

    def stop(self):
        stop_process(self._wm)
        self._wm = None
        stop_process(self._xvfb)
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

    def program_env(self):
        """The environment the program under test starts in, before its own folders are added."""
        return {**self.env(), "QT_QPA_PLATFORM": "xcb"}

    def program(self, path, env=None):
        """The program at path, to be run on this screen, with env added to its environment."""
        return Program(path, self, env)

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

    def pointer(self):
        """Where the pointer is on the screen, as (x, y)."""
        location = dict(line.split("=", 1) for line in self.xdotool("getmouselocation", "--shell").split())
        return int(location["X"]), int(location["Y"])

    def move_pointer(self, x, y):
        # xdotool's --sync waits for the pointer to move, which it never does when it is there
        # already: it gives up after about 15 s.
        if self.pointer() != (x, y):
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

    def __init__(self, path, screen, env=None):
        self.path = str(path)
        self.screen = screen
        self.extra_env = env or {}
        # Arguments the program is started with.
        self.path_args = []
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
        env = {**self.screen.program_env(), **self.extra_env}
        for name, folder in folders.items():
            path = os.path.join(self.home, folder)
            os.mkdir(path, 0o700)
            # A test may give the program a desktop's settings of its own making.
            if name not in self.extra_env:
                env[name] = path
        self.folders = [env[name] for name in folders]
        self.stderr_path = os.path.join(self.home, "stderr.txt")
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(
                [self.path, *self.path_args],
                env=env,
                stdin=subprocess.DEVNULL,
                stdout=stderr,
                stderr=stderr,
                start_new_session=True,
                preexec_fn=_die_with_parent,
            )

    def stop(self):
        stop_process(self.process)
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

    def popups(self):
        """(x, y, width, height) of each pop-up the program shows, such as an open drop-down."""
        found = self.screen.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)], check=False)
        shown = []
        for window in found.stdout.split():
            if int(window) == self.window:
                continue
            # A window that has just gone is no pop-up any more.
            info = self.screen.run(["xwininfo", "-id", window], check=False)
            values = dict(line.strip().partition(":")[::2] for line in info.stdout.splitlines())
            if info.returncode == 0 and "Width" in values:
                keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
                shown.append(tuple(int(values[key]) for key in keys))
        return shown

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


class WaylandScreen(Screen):
    """A Wayland compositor (weston) for the program, shown on a virtual X screen of its own.

    weston's headless backend has no seat, so nothing could point or type there. Its X11 backend
    shows weston's output in a window at the X screen's top-left corner: xdotool's pointer and
    keys on the X screen reach weston as a user's would, and a screenshot of the X screen shows
    what weston shows, at the same coordinates.
    """

    wayland = True
    # Shorter than the X screen, so that the pointer can leave weston's window (see move_pointer).
    OUTPUT = (1024, 640)
    SOCKET = "wayland-e2e"

    def __init__(self):
        super().__init__(width=self.OUTPUT[0], height=self.OUTPUT[1] + 128)
        self._weston = None
        self._runtime = None
        self._log = None
        self.socket = None

    def start(self):
        super().start()
        self._runtime = tempfile.mkdtemp(prefix="e2e-weston-")
        self.socket = os.path.join(self._runtime, self.SOCKET)
        env = self.env()
        env["XDG_RUNTIME_DIR"] = self._runtime
        env["HOME"] = self._runtime
        self._log = os.path.join(self._runtime, "weston.log")
        # --debug lets weston-debug read the scene graph; --idle-time=0 keeps weston from
        # locking its screen (and stopping painting) after five idle minutes.
        self._weston = _start_quietly(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--debug", "--idle-time=0"]
            + ["--socket=" + self.SOCKET, "--width=%d" % self.OUTPUT[0], "--height=%d" % self.OUTPUT[1]]
            + ["--log=" + self._log],
            env=env,
        )

        def serving():
            if self._weston.poll() is not None:
                raise DriveError(f"weston exited at start with status {self._weston.returncode}:\n{self.log()}")
            return os.path.exists(self.socket) and self.scene_graph(check=False) is not None

        wait_until(serving, what="weston to take clients")

    def kill_server(self):
        """The compositor dies at once; the X screen it was shown on stays."""
        self._weston.kill()
        self._weston.wait()

    def stop(self):
        stop_process(self._weston)
        self._weston = None
        super().stop()
        if self._runtime:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None

    def log(self):
        try:
            with open(self._log, encoding="utf-8", errors="replace") as stream:
                return stream.read()
        except OSError:
            return ""

    def program_env(self):
        # No DISPLAY: the program must find its way on Wayland alone, as in a Wayland session
        # without Xwayland.
        return {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "WAYLAND_DISPLAY": self.socket,
            "QT_QPA_PLATFORM": "wayland",
        }

    def program(self, path, env=None):
        return WaylandProgram(path, self, env)

    def scene_graph(self, check=True):
        """Every view weston shows, top to bottom, as WaylandView; None when weston does not answer."""
        env = {**self.env(), "XDG_RUNTIME_DIR": self._runtime, "WAYLAND_DISPLAY": self.socket}
        result = subprocess.run(
            ["weston-debug", "scene-graph"], env=env, capture_output=True, text=True, timeout=DEFAULT_TIMEOUT
        )
        if result.returncode != 0 or "Output" not in result.stdout:
            if check:
                raise DriveError(f"weston-debug failed: {result.stderr}")
            return None
        return WaylandView.parse(result.stdout)

    def move_pointer(self, x, y):
        # weston's X11 backend turns X pointer motion into relative motion and takes an absolute
        # position only when the pointer enters its window. So the pointer leaves the window,
        # enters it at the point, and moves a pixel on and back: without that last step weston
        # now and then kept the pointer at 0, 0.
        outside = self.OUTPUT[1] + 64
        self.xdotool(
            *("mousemove", "--sync", x, outside),
            *("mousemove", "--sync", x, y),
            *("mousemove", "--sync", x + 1, y),
            *("mousemove", "--sync", x, y),
        )

        # weston draws the pointer into the output's pixels, and on a busy machine it moves it a
        # while after the X pointer: the pointer has arrived when weston's scene shows it there.
        def arrived():
            for view in self.scene_graph():
                if view.role == "wl_pointer-cursor" and view.rect is not None:
                    left, top, width, height = view.rect
                    return left <= x < left + width and top <= y < top + height
            return False

        wait_until(arrived, what=f"weston to show the pointer at {x}, {y}")


class WaylandView:
    """One surface in weston's scene graph: its role, its client's PID, what weston says of it
    and its rectangle (x, y, width, height) on the output."""

    _HEAD = re.compile(
        r"^\s*View \d+ \(role (?P<role>[^,]+), PID (?P<pid>\d+), surface ID \d+, (?P<what>.*), 0x[0-9a-f]+\):$"
    )
    _POSITION = re.compile(r"^\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)$")
    _OPAQUE = re.compile(r"^\s*\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\]$")
    _TOPLEVEL = re.compile(r"^top-level window '(?P<title>.*)'(?: of (?P<app_id>.*))?$")

    def __init__(self, role, pid, what):
        self.role = role
        self.pid = pid
        self.what = what
        self.rect = None
        self.opaque = None

    @classmethod
    def parse(cls, text):
        views = []
        for line in text.splitlines():
            head = cls._HEAD.match(line)
            if head:
                views.append(cls(head["role"], int(head["pid"]), head["what"]))
                continue
            position = cls._POSITION.match(line)
            if position and views and views[-1].rect is None:
                left, top, right, bottom = map(int, position.groups())
                views[-1].rect = (left, top, right - left, bottom - top)
                continue
            opaque = cls._OPAQUE.match(line)
            if opaque and views and views[-1].opaque is None:
                left, top, right, bottom = map(int, opaque.groups())
                views[-1].opaque = (left, top, right - left, bottom - top)
        return views

    def _toplevel(self, part):
        found = self._TOPLEVEL.match(self.what)
        return found[part] if found else None

    @property
    def title(self):
        return self._toplevel("title")

    @property
    def app_id(self):
        return self._toplevel("app_id")


class WaylandProgram(Program):
    """The program on weston: its window and pop-ups are found in weston's scene graph."""

    # Qt draws its own title bar and border round the client area: (left, top, right, bottom).
    DECORATION = (3, 30, 3, 3)
    # The centre of the close button in Qt's title bar, from the title bar's top-right corner.
    CLOSE_BUTTON = (-17, 15)

    def _views(self, role):
        return [view for view in self.screen.scene_graph() if view.pid == self.process.pid and view.role == role]

    def _windows(self):
        return [view for view in self._views("xdg_toplevel") if view.title == WINDOW_NAME]

    def toplevel(self):
        """The window's view in the scene graph, as it is now."""
        views = self._windows()
        if not views:
            raise DriveError(f'the program shows no window named "{WINDOW_NAME}"')
        return views[0]

    def find_window(self, timeout=DEFAULT_TIMEOUT):
        def search():
            if self.process.poll() is not None:
                raise DriveError(f"the program exited with status {self.process.returncode}:\n{self.output()}")
            views = self._windows()
            return views[0] if views else None

        self.window = wait_until(search, timeout=timeout, what=f'a window named "{WINDOW_NAME}"')
        return self.window

    def app_id(self):
        return self.toplevel().app_id

    def decorated(self):
        """Whether Qt draws its title bar round the window: the window's opaque part, its client
        area, is then inset from the surface by the title bar and border."""
        view = self.toplevel()
        return view.opaque is not None and view.opaque != view.rect

    def mapped_libraries(self):
        """The file names of the shared libraries the program has mapped."""
        with open(f"/proc/{self.process.pid}/maps") as maps:
            return {line.split()[-1].rsplit("/", 1)[-1] for line in maps if "/" in line}

    def outer_geometry(self):
        return self.toplevel().rect

    def frame_extents(self):
        left, top, right, bottom = self.DECORATION
        return (left, right, top, bottom)

    def client_geometry(self):
        # Qt marks the client area as the opaque part of the surface. Its title bars differ by
        # Qt and desktop (Qt 6.8 under GNOME's settings draws GNOME's, with shadows round it).
        view = self.toplevel()
        if view.opaque is not None and view.opaque != view.rect:
            return view.opaque
        x, y, width, height = view.rect
        left, top, right, bottom = self.DECORATION
        return (x + left, y + top, width - left - right, height - top - bottom)

    def popups(self):
        return [view.rect for view in self._views("xdg_popup")]

    def focus(self):
        # A Wayland client cannot take the keyboard; weston gives it to a window when the window
        # appears and gives it back when a pop-up of the window closes.
        pass

    def request_close(self):
        """A click on the close button of the title bar Qt draws, as a user closes the window."""
        x, y, width, height = self.outer_geometry()
        dx, dy = self.CLOSE_BUTTON
        self.screen.click(x + width + dx, y + dy)


__all__ = [
    "DEFAULT_TIMEOUT",
    "DriveError",
    "Image",
    "Program",
    "Screen",
    "WaylandScreen",
    "send_close_request",
    "stop_process",
    "wait_until",
]
