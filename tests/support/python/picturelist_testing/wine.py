"""The Windows executables under Wine, on an X screen of the driver's.

The program runs on a Simplified Chinese Windows system of the tests' own making: a Wine prefix
made once per build folder (WineTemplate) and copied for each screen (WineScreen), so that no run
sees what another left behind. The system:
- its language is zh_CN.UTF-8 (code page 936), compiled by localedef into the template's folder,
  so that no locale needs installing on the machine;
- Wine's own fonts are in its Fonts folder (Debian's Wine leaves them out of new prefixes), and
  the Song face "宋体" (and "SimSun") is substituted by AR PL UMing, as a Chinese Windows has it;
- Wine draws the Windows frame itself (X11 Driver, Managed=N): the X window is the outer window;
- the screen's density is 96, 144 or 288 dpi (LogPixels), one template each;
- text is drawn without anti-aliasing (fontconfig), so that glyphs keep the colour they are
  drawn in.

Beside them, a stock system (STOCK): a prefix that only `wineboot --init` made, with none of the
above but the locale, as a user's new Wine system is; what the program shows there is what a user
meets, where the tests' own mapping would hide a face it lacks.
"""

import fcntl
import os
import shutil
import struct
import subprocess
import tempfile

from .processes import DEFAULT_TIMEOUT, DriveError, start_process, stop_process, wait_until
from .programs import Program
from .screens import Screen

DENSITIES = (96, 144, 288)
STOCK = "stock"
LOCALE = "zh_CN.UTF-8"
SONG_SUBSTITUTE = "AR PL UMing CN"
WINE_FONTS = "/usr/share/wine/fonts"
# Wine's 64-bit loader is not on PATH on Debian; `wine` itself would start it through another process.
LOADERS = {"i686": "/usr/lib/wine/wine", "x86_64": "/usr/lib/wine/wine64"}
# Neither the .NET nor the browser engine is asked for; Wine makes no desktop entries of its own.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"

# The caches fontconfig writes where the system has none for Wine's architecture (a 32-bit Wine
# on a 64-bit system) go into the template's folder rather than the user's.
_FONTCONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>{cache}</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
"""


def architecture(executable):
    """"i686" or "x86_64", from the machine field of the executable's PE header."""
    with open(executable, "rb") as stream:
        header = stream.read(4096)
    if header[:2] != b"MZ":
        raise DriveError(f"{executable} is no Windows executable")
    (pe,) = struct.unpack_from("<I", header, 0x3C)
    if header[pe : pe + 4] != b"PE\0\0":
        raise DriveError(f"{executable} has no PE header")
    (machine,) = struct.unpack_from("<H", header, pe + 4)
    machines = {0x14C: "i686", 0x8664: "x86_64"}
    if machine not in machines:
        raise DriveError(f"{executable} is built for machine {machine:#x}")
    return machines[machine]


def missing():
    """Why the program cannot be run under Wine here, in a line; None when it can."""
    for loader in LOADERS.values():
        if not os.access(loader, os.X_OK):
            return f"Wine is missing ({loader}): scripts/install-windows-deps.sh installs it where Debian has it"
    for tool in ("wineserver", "localedef", "Xvfb", "xdotool", "xwininfo", "import"):
        if shutil.which(tool) is None:
            return f"{tool} is missing: scripts/install-windows-deps.sh installs it"
    if not os.path.isdir(WINE_FONTS):
        return f"Wine's fonts are missing ({WINE_FONTS}, fonts-wine)"
    if not os.path.exists("/usr/share/i18n/locales/zh_CN"):
        return "the zh_CN locale's definition is missing (locales)"
    faces = subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True).stdout
    if SONG_SUBSTITUTE not in faces:
        return f'the face "{SONG_SUBSTITUTE}" is missing (fonts-arphic-uming)'
    return None


def _wine_env(prefix, home, locales, fontconfig):
    return {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "WINEPREFIX": prefix,
        "WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": DLL_OVERRIDES,
        "LANG": LOCALE,
        "LC_ALL": LOCALE,
        "LOCPATH": locales,
        "FONTCONFIG_FILE": fontconfig,
    }


def _registry(dpi):
    """The template's settings, as a .reg file (UTF-16, as regedit reads "宋体")."""
    return "\r\n".join(
        [
            "Windows Registry Editor Version 5.00",
            "",
            r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]",
            '"Managed"="N"',
            "",
            r"[HKEY_CURRENT_USER\Control Panel\Desktop]",
            '"LogPixels"=dword:%08x' % dpi,
            '"FontSmoothing"="0"',
            "",
            r"[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]",
            '"LogPixels"=dword:%08x' % dpi,
            "",
            r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]",
            f'"宋体"="{SONG_SUBSTITUTE}"',
            f'"SimSun"="{SONG_SUBSTITUTE}"',
            "",
            "",
        ]
    )


class WineTemplate:
    """The template prefixes, one per density, in a folder of the build's; made by the first test
    that needs them (the others wait for it) and kept for later runs."""

    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        self.locales = os.path.join(self.folder, "locales")
        self.fontconfig = os.path.join(self.folder, "fonts.conf")
        self.home = os.path.join(self.folder, "home")

    def prefix(self, dpi):
        return os.path.join(self.folder, f"prefix-{dpi}")

    def env(self, prefix):
        return _wine_env(prefix, self.home, self.locales, self.fontconfig)

    def ensure(self):
        """Makes the templates unless a set made by this Wine with these settings is there."""
        os.makedirs(self.folder, exist_ok=True)
        version = subprocess.run([LOADERS["x86_64"], "--version"], capture_output=True, text=True).stdout.strip()
        stamp = "\n".join([version, self._fontconfig(), STOCK, *(_registry(dpi) for dpi in DENSITIES)])
        with open(os.path.join(self.folder, "lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            ready = os.path.join(self.folder, "ready")
            try:
                with open(ready, encoding="utf-8", newline="") as stream:
                    made = stream.read()
            except OSError:
                made = None
            if made != stamp:
                self._make()
                with open(ready, "w", encoding="utf-8", newline="") as stream:
                    stream.write(stamp)
        return self

    def _fontconfig(self):
        return _FONTCONFIG.format(cache=os.path.join(self.folder, "fontconfig-cache"))

    def _run(self, prefix, *args, timeout=120):
        result = subprocess.run(
            list(args), env=self.env(prefix), stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout
        )
        if result.returncode != 0:
            raise DriveError(f"{' '.join(args)} failed with status {result.returncode}:\n{result.stderr}")

    def _make(self):
        for path in (self.locales, self.home, self.prefix(STOCK), *(self.prefix(dpi) for dpi in DENSITIES)):
            shutil.rmtree(path, ignore_errors=True)
        os.makedirs(self.locales)
        os.makedirs(self.home)
        with open(self.fontconfig, "w", encoding="utf-8") as stream:
            stream.write(self._fontconfig())
        subprocess.run(
            ["localedef", "-i", "zh_CN", "-f", "UTF-8", os.path.join(self.locales, LOCALE)],
            check=True, capture_output=True, timeout=120,
        )
        # A 64-bit prefix runs both executables.
        for prefix in (self.prefix(STOCK), self.prefix(DENSITIES[0])):
            self._run(prefix, LOADERS["x86_64"], "wineboot", "--init")
            self._run(prefix, "wineserver", "--wait")
        first = self.prefix(DENSITIES[0])
        fonts = os.path.join(first, "drive_c", "windows", "Fonts")
        for name in os.listdir(WINE_FONTS):
            shutil.copy2(os.path.join(WINE_FONTS, name), fonts)
        for dpi in DENSITIES:
            prefix = self.prefix(dpi)
            if prefix != first:
                _copy_prefix(first, prefix)
            registry = os.path.join(prefix, "drive_c", "settings.reg")
            with open(registry, "w", encoding="utf-16") as stream:
                stream.write(_registry(dpi))
            self._run(prefix, LOADERS["x86_64"], "regedit", "/S", r"C:\settings.reg")
            self._run(prefix, "wineserver", "--wait")
            os.remove(registry)


def _copy_prefix(source, target):
    """A copy of a prefix to run programs in. Wine's own files, the bulk of a prefix (1.3 GB), are
    shared with the source by hard links; the registry and the .ini files, which Wine rewrites in
    place, are copied, so that the source stays as it was. Where the two folders are on different
    file systems, everything is copied."""
    linked = subprocess.run(["cp", "-al", source, target], capture_output=True, timeout=120)
    if linked.returncode != 0:
        shutil.rmtree(target, ignore_errors=True)
        subprocess.run(["cp", "-a", source, target], check=True, timeout=120)
        return
    for folder, _subfolders, names in os.walk(target):
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith((".reg", ".ini")) and not os.path.islink(path):
                own = path + ".own"
                shutil.copy2(path, own)
                os.replace(own, path)


class WineScreen(Screen):
    """An X screen with a Windows system of its own: a copy of the template at one density, and
    its wineserver kept alive while the screen is there, so that each program starts warm."""

    def __init__(self, template, dpi=96, width=1024, height=768, persistent=True):
        # dpi: one of DENSITIES, or STOCK for the stock system.
        super().__init__(width=width, height=height)
        self.template = template
        self.dpi = dpi
        self.persistent = persistent
        self.prefix = None
        self._wineserver = None
        self._copy = None

    def start(self):
        super().start()
        self._copy = tempfile.mkdtemp(prefix="e2e-wine-")
        self.prefix = os.path.join(self._copy, "prefix")
        _copy_prefix(self.template.prefix(self.dpi), self.prefix)
        if not self.persistent:
            return
        self._wineserver = start_process(
            ["wineserver", "--foreground", "--persistent"], env=self.wine_env(),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        )

    def stop(self):
        if self.prefix:
            # Ends every Windows process of the prefix, then the server itself.
            subprocess.run(["wineserver", "--kill"], env=self.wine_env(), capture_output=True, timeout=30)
        stop_process(self._wineserver)
        self._wineserver = None
        if self._copy:
            shutil.rmtree(self._copy, ignore_errors=True)
            self._copy = None
            self.prefix = None
        super().stop()

    def wine_env(self):
        return {**self.template.env(self.prefix), "DISPLAY": self.display}

    def program_env(self):
        return self.wine_env()

    def program(self, path, env=None):
        return WineProgram(path, self, env)

    def wine(self, loader, *args, timeout=DEFAULT_TIMEOUT):
        """Runs a program of the prefix to its end, through the loader given (a LOADERS value)."""
        return subprocess.run(
            [loader, *args], env=self.wine_env(), stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout
        )

    def wait_for_wine(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the prefix's wineserver to leave, which it does after its last program;
        only on a screen whose server is not kept alive."""
        subprocess.run(["wineserver", "--wait"], env=self.wine_env(), capture_output=True, timeout=timeout)


class WineProgram(Program):
    """A Windows executable of the build run by Wine's loader for its architecture.

    With Wine drawing the frame the X window is the outer window; the client area inside it is
    found where the window paints its first picture, since the frame's widths are Wine's metrics
    at the screen's density and not the program's."""

    # Set by the test: the picture the client area shows first, and where (client coordinates).
    landmark = None

    def __init__(self, path, screen, env=None):
        super().__init__(LOADERS[architecture(path)], screen, env)
        self.executable = str(path)
        self.path_args = [self.executable]
        self.insets = None  # the frame's left, top, right and bottom widths

    def find_window(self, timeout=DEFAULT_TIMEOUT):
        window = super().find_window(timeout)
        if self.landmark is not None:
            picture, (x, y) = self.landmark
            left, top, width, height = self.outer_geometry()

            # Looked for where the frame can put it: a side's width to the right of its client
            # place, and a caption's height below it, at any density.
            def located():
                shot = self.screen.screenshot().crop(left, top, width, height)
                found = shot.find(picture, x, y, min(width, x + 64), min(height, y + 160))
                return found[0] if found else None

            fx, fy = wait_until(located, timeout=timeout, what="the window to paint its first picture")
            side = fx - x
            self.insets = (side, fy - y, side, side)
        return window

    def outer_geometry(self):
        info = self.screen.run(["xwininfo", "-id", str(self.window)]).stdout
        values = dict(line.strip().partition(":")[::2] for line in info.splitlines())
        keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(values[key].strip()) for key in keys)

    def frame_extents(self):
        left, top, right, bottom = self.insets or (0, 0, 0, 0)
        return (left, right, top, bottom)

    def client_geometry(self):
        x, y, width, height = self.outer_geometry()
        left, right, top, bottom = self.frame_extents()
        return (x + left, y + top, width - left - right, height - top - bottom)

    def close_button(self):
        """The screen point of the close button of the caption Wine draws: the caption's last
        square, inside the frame."""
        x, y, width, _ = self.outer_geometry()
        left, _, top, _ = self.frame_extents()
        caption = top - left
        return (x + width - left - caption // 2 - 2, y + left + caption // 2)

    def request_close(self):
        # Wine's frame is no X window manager's: it takes no close request from the X server. A
        # click on its close button is what a user does.
        self.screen.click(*self.close_button())
