"""The screens the program is driven on: a real X server, or weston on one.

The X screen is Xvfb, with openbox when a window manager is wanted; xdotool moves the pointer,
keys are pressed through the XTest extension, and ImageMagick's `import` takes screenshots (it captures popups, which
`xwd -root` paints black). weston is shown in a window on such an Xvfb screen: xdotool and
`import` work there as before.
"""

import os
import select
import shutil
import subprocess
import tempfile
import time

from .images import Image
from .processes import DEFAULT_TIMEOUT, DriveError, Started, start_quietly, stop_process, wait_until
from .programs import Program, WaylandProgram
from .weston_scene import WaylandView
from .xlib import press_keys


class Screen(Started):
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
            self._xvfb = start_quietly(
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
        self._wm = start_quietly(["openbox", "--sm-disable"], env=env)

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
        press_keys(self.display, keys)

    def type(self, text):
        """Types text made of characters that each have a key of their own, as digits do."""
        press_keys(self.display, list(text))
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
        self._weston = start_quietly(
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
