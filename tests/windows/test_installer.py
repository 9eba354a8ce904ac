#!/usr/bin/python3
"""The Windows installer's round trip under Wine, as an administrator runs it silently: installed
with /S, the installed program started from where the installer put it, then removed with the
uninstaller's /S, leaving nothing of its own behind.

    test_installer.py --windows build/windows --template build/wine-templates --version 1.0.0

Wine's prefix is a 64-bit Windows: the installer puts the 64-bit build into the 64-bit Program
Files and registers it in the 64-bit registry.
"""

import argparse
import hashlib
import os
import sys
import unittest

sys.dont_write_bytecode = True

from picturelist_testing import wine  # noqa: E402
from picturelist_testing.builds import not_built  # noqa: E402
from picturelist_testing.wine import LOADERS, WineScreen, WineTemplate  # noqa: E402

OPTIONS = argparse.Namespace(windows=None, template=None, version=None)
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\picturelist"


def digest(path):
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


class InstallerTest(unittest.TestCase):
    def setUp(self):
        # No wineserver kept alive: that it leaves is how the end of the installer's work shows.
        self.screen = WineScreen(WineTemplate(OPTIONS.template), persistent=False)
        self.addCleanup(self.screen.stop)
        self.screen.start()
        drive = os.path.join(self.screen.prefix, "drive_c")
        self.folder = os.path.join(drive, "Program Files", "picturelist")
        self.shortcut = os.path.join(drive, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "picturelist.lnk")

    def run_silently(self, *command):
        result = self.screen.wine(LOADERS["x86_64"], *command, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        # The uninstaller returns at once, after starting a copy of itself that does the work.
        self.screen.wait_for_wine(timeout=60)

    def uninstall_entry(self):
        """The values of the program's entry in the list of installed programs, or None."""
        result = self.screen.wine(LOADERS["x86_64"], "reg", "query", UNINSTALL_KEY)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode(errors="replace").splitlines():
            fields = line.split(None, 2)
            if len(fields) == 3 and fields[1].startswith("REG_"):
                values[fields[0]] = fields[2].strip()
        return values

    def test_install_start_and_remove(self):
        self.run_silently(os.path.join(OPTIONS.windows, "picturelist-setup.exe"), "/S")

        installed = os.path.join(self.folder, "picturelist.exe")
        built = os.path.join(OPTIONS.windows, "picturelist-x86_64.exe")
        self.assertEqual(digest(installed), digest(built), "the 64-bit build installed on a 64-bit system")
        self.assertTrue(os.path.exists(os.path.join(self.folder, "uninstall.exe")))
        self.assertTrue(os.path.exists(self.shortcut), "a Start menu entry for every user")
        entry = self.uninstall_entry()
        self.assertIsNotNone(entry, "an entry in the list of installed programs")
        self.assertEqual(entry["DisplayName"], "picturelist")
        self.assertEqual(entry["DisplayVersion"], OPTIONS.version)
        self.assertEqual(entry["UninstallString"], r'"C:\Program Files\picturelist\uninstall.exe"')
        self.assertEqual(entry["QuietUninstallString"], r'"C:\Program Files\picturelist\uninstall.exe" /S')

        with self.screen.program(installed) as program:
            program.find_window()
            self.assertEqual(program.outer_geometry()[2:], (544, 375))

        self.run_silently(r"C:\Program Files\picturelist\uninstall.exe", "/S")
        self.assertFalse(os.path.exists(self.folder), "the program's folder is removed")
        self.assertFalse(os.path.exists(self.shortcut), "the Start menu entry is removed")
        self.assertIsNone(self.uninstall_entry(), "the entry in the list of installed programs is removed")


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
