#!/usr/bin/python3
"""The Windows installer's round trip under Wine, as an administrator runs it silently: installed
with /S, the installed program started from where the installer put it, removed with the command
the list of installed programs gives, leaving nothing behind; and while the program runs, the
uninstaller refusing with its exit status, removing nothing.

    test_installer.py --windows build/windows --template build/wine-templates --version 1.0.0

The tests' Wine prefix is a 64-bit Windows: the installer puts the 64-bit build into the 64-bit
Program Files and registers it in the 64-bit registry. A 32-bit Windows, made for the run, gets
the 32-bit build.
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

from picturelist_testing import wine  # noqa: E402
from picturelist_testing.builds import not_built  # noqa: E402
from picturelist_testing.wine import LOADERS, WineScreen, WineTemplate  # noqa: E402

OPTIONS = argparse.Namespace(windows=None, template=None, version=None)
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\picturelist"
INSTALLED = r"C:\Program Files\picturelist"
# The uninstaller's exit status when it refused and removed nothing.
REFUSED = 2


def digest(path):
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


def files_under(folder):
    """Every file and folder below one, as paths relative to it."""
    found = set()
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def uninstall_entry(run):
    """The values of the program's entry in the list of installed programs, or None."""
    result = run("reg", "query", UNINSTALL_KEY)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.decode(errors="replace").splitlines():
        fields = line.split(None, 2)
        if len(fields) == 3 and fields[1].startswith("REG_"):
            values[fields[0]] = fields[2].strip()
    return values


class RoundTrip:
    """What both systems' tests check: one Wine system, its loader and its drive."""

    def __init__(self, case, prefix, run, wait):
        self.case, self.run, self.wait = case, run, wait
        self.drive = os.path.join(prefix, "drive_c")
        self.folder = os.path.join(self.drive, "Program Files", "picturelist")
        self.shortcut = os.path.join(self.drive, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                                     "picturelist.lnk")

    def run_silently(self, *command, status=0):
        result = self.run(*command)
        self.case.assertEqual(result.returncode, status, result.stderr.decode(errors="replace"))
        # Anything the uninstaller left running to remove its own file ends before Wine does
        # (which, while the program runs, it does not).
        if status == 0:
            self.wait()

    def install(self, arch):
        self.run_silently(os.path.join(OPTIONS.windows, "picturelist-setup.exe"), "/S")
        installed = os.path.join(self.folder, "picturelist.exe")
        built = os.path.join(OPTIONS.windows, f"picturelist-{arch}.exe")
        self.case.assertEqual(digest(installed), digest(built), f"the {arch} build installed")
        self.case.assertTrue(os.path.exists(os.path.join(self.folder, "uninstall.exe")))
        self.case.assertTrue(os.path.exists(self.shortcut), "a Start menu entry for every user")
        entry = uninstall_entry(self.run)
        self.case.assertIsNotNone(entry, "an entry in the list of installed programs")
        self.case.assertEqual(entry["DisplayName"], "picturelist")
        self.case.assertEqual(entry["DisplayVersion"], OPTIONS.version)
        # Run where it is, so that its exit status is the uninstallation's.
        self.case.assertEqual(entry["UninstallString"], rf'"{INSTALLED}\uninstall.exe" _?={INSTALLED}')
        self.case.assertEqual(entry["QuietUninstallString"], rf'"{INSTALLED}\uninstall.exe" /S _?={INSTALLED}')
        return installed

    def uninstall(self, status=0):
        """Runs the entry's silent command line as it is written, through a script of cmd's, which
        waits for the uninstaller and returns its exit status: handed over as separate arguments,
        the folder given with _?= would be quoted, and the uninstaller would not see it."""
        command = uninstall_entry(self.run)["QuietUninstallString"]
        script = os.path.join(self.drive, "uninstall-quietly.cmd")
        with open(script, "w", encoding="ascii", newline="\r\n") as stream:
            stream.write(f"@{command}\nexit /b %errorlevel%\n")
        try:
            self.run_silently("cmd", "/c", r"C:\uninstall-quietly.cmd", status=status)
        finally:
            os.remove(script)

    def assert_removed(self, before):
        self.case.assertFalse(os.path.exists(self.folder), "the program's folder is removed")
        self.case.assertFalse(os.path.exists(self.shortcut), "the Start menu entry is removed")
        self.case.assertIsNone(uninstall_entry(self.run), "the entry in the list of installed programs is removed")
        # Nothing new anywhere on the drive: no copy of the uninstaller, no script, no folder.
        self.case.assertEqual(sorted(files_under(self.drive) - before), [], "what the round trip left on C:")


class InstallerTest(unittest.TestCase):
    def setUp(self):
        # No wineserver kept alive: that it leaves is how the end of the installer's work shows.
        self.screen = WineScreen(WineTemplate(OPTIONS.template), persistent=False)
        self.addCleanup(self.screen.stop)
        self.screen.start()
        self.system = RoundTrip(self, self.screen.prefix,
                                lambda *command: self.screen.wine(LOADERS["x86_64"], *command, timeout=60),
                                lambda: self.screen.wait_for_wine(timeout=60))

    def test_install_start_and_remove(self):
        before = files_under(self.system.drive)
        installed = self.system.install("x86_64")
        with self.screen.program(installed) as program:
            program.find_window()
            self.assertEqual(program.outer_geometry()[2:], (544, 375))
        self.system.uninstall()
        self.system.assert_removed(before)

    def test_uninstaller_started_by_hand_leaves_no_copy(self):
        # Started without _?=, it works from a copy of itself in the temporary folder, which
        # goes too.
        before = files_under(self.system.drive)
        self.system.install("x86_64")
        self.system.run_silently(rf"{INSTALLED}\uninstall.exe", "/S")
        self.system.assert_removed(before)

    def test_uninstall_refused_while_the_program_runs(self):
        before = files_under(self.system.drive)
        installed = self.system.install("x86_64")
        kept = files_under(self.system.drive)
        entry = uninstall_entry(self.system.run)
        with self.screen.program(installed) as program:
            program.find_window()
            self.system.uninstall(status=REFUSED)
            self.assertEqual(sorted(kept ^ files_under(self.system.drive)), [], "everything stays as installed")
            self.assertEqual(uninstall_entry(self.system.run), entry, "the entry stays")
            program.find_window()
        # Once the program is closed the same command removes everything.
        self.system.uninstall()
        self.system.assert_removed(before)


class ThirtyTwoBitSystemTest(unittest.TestCase):
    """A 32-bit Windows of its own, made for the test (about 15 s); no screen is needed."""

    def setUp(self):
        template = WineTemplate(OPTIONS.template)
        self.folder = tempfile.mkdtemp(prefix="installer-win32-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.env = {**template.env(os.path.join(self.folder, "prefix")), "WINEARCH": "win32"}
        self.addCleanup(subprocess.run, ["wineserver", "--kill"], env=self.env, capture_output=True, timeout=30)
        made = self.run_wine("wineboot", "--init", timeout=180)
        self.assertEqual(made.returncode, 0, made.stderr.decode(errors="replace"))
        self.wait()

    def run_wine(self, *command, timeout=60):
        return subprocess.run([LOADERS["i686"], *command], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)

    def wait(self):
        subprocess.run(["wineserver", "--wait"], env=self.env, capture_output=True, timeout=60)

    def test_the_32_bit_build_installed_and_removed(self):
        system = RoundTrip(self, self.env["WINEPREFIX"], self.run_wine, self.wait)
        self.assertFalse(os.path.exists(os.path.join(system.drive, "Program Files (x86)")), "a 32-bit system")
        before = files_under(system.drive)
        system.install("i686")
        system.uninstall()
        system.assert_removed(before)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--windows", required=True, help="the folder make windows writes")
    parser.add_argument("--template", required=True, help="the folder of the Wine prefix templates (made if absent)")
    parser.add_argument("--version", required=True, help="the project's version")
    args, rest = parser.parse_known_args()
    reason = not_built(os.path.join(args.windows, "picturelist-setup.exe")) or wine.missing()
    if reason:
        print(f"SKIPPED: {reason}")
        return 0
    OPTIONS.windows = os.path.abspath(args.windows)
    OPTIONS.template = os.path.abspath(args.template)
    OPTIONS.version = args.version
    WineTemplate(OPTIONS.template).ensure()
    program = unittest.main(argv=[sys.argv[0], *rest], verbosity=2, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
