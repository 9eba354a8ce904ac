"""The program under test, run on a screen of the driver's: on X, where its windows are found with
xdotool and measured with xwininfo and xprop, or on weston, where weston's scene graph tells
where they are.
"""

import os
import shutil
import subprocess
import tempfile

from .processes import DEFAULT_TIMEOUT, DriveError, Started, start_process, stop_process, wait_until
from .xlib import send_close_request

WINDOW_NAME = "Form1"



class Program(Started):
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
            self.process = start_process(
                [self.path, *self.path_args],
                env=env,
                stdin=subprocess.DEVNULL,
                stdout=stderr,
                stderr=stderr,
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
