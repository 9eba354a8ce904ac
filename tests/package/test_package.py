#!/usr/bin/python3
"""The Debian package: built the Debian way, installed on this machine, started, removed again.

    test_package.py --source .

Needs root or password-free sudo, because it installs the package with apt-get; without them it
exits with status 77, which CTest reports as skipped. It also declines (77) when a picturelist
package is installed already, so as not to replace or remove someone's installation. Whatever it
installs it removes at the end, including any package apt-get brought in for it.
"""

import argparse
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True

from picturelist_testing.programs import Program
from picturelist_testing.screens import Screen, WaylandScreen

SKIP = 77
PACKAGE = "picturelist"
PROGRAM = "/usr/bin/picturelist"
DESKTOP_FILE = "/usr/share/applications/picturelist.desktop"
ICON = "/usr/share/icons/hicolor/32x32/apps/picturelist.png"
METAINFO = "/usr/share/metainfo/picturelist.metainfo.xml"
MANUAL = "/usr/share/man/man1/picturelist.1.gz"
COPYRIGHT = "/usr/share/doc/picturelist/copyright"
CHANGELOG = "/usr/share/doc/picturelist/changelog.gz"
FILES = {PROGRAM, DESKTOP_FILE, ICON, METAINFO, MANUAL, COPYRIGHT, CHANGELOG}
# The AppStream id is the desktop entry's file name, which is no reverse domain name: the
# validator's warning about it is taken as a remark.
APPSTREAM_ACCEPTED = ["--override=cid-desktopapp-is-not-rdns=info"]
# apt-get waits this long for another apt-get or dpkg on the machine to finish.
LOCK_TIMEOUT = 240

OPTIONS = argparse.Namespace(deb=None, changes=None, sudo=None)


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=600, **kwargs)


def as_root(*args):
    return run([*OPTIONS.sudo, "env", "DEBIAN_FRONTEND=noninteractive", *args])


def apt_get(*args):
    return as_root("apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=%d" % LOCK_TIMEOUT, *args)


def is_installed(package):
    """Installed, even if only in part (unpacked, half-configured); removed with its settings kept is not."""
    status = subprocess.run(["dpkg-query", "-W", "-f", "${db:Status-Abbrev}", package], capture_output=True, text=True)
    return status.returncode == 0 and status.stdout[1:2] not in ("", "n", "c")


def png_size(path):
    with open(path, "rb") as stream:
        head = stream.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError("%s is not a PNG picture" % path)
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    return entry


class PackageFileTest(unittest.TestCase):
    """What the package says about itself, before it is installed."""

    def field(self, name):
        return run(["dpkg-deb", "--field", OPTIONS.deb, name]).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), PACKAGE)
        self.assertEqual(self.field("Section"), "utils")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@]+@[^<>@]+>$")
        self.assertTrue(self.field("Description").strip(), "no description")
        # Found by dpkg-shlibdeps from the libraries the program links against.
        depends = self.field("Depends")
        for library in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6", "libstdc++6"):
            self.assertIn(library, depends)
        recommends = [alternative.strip() for alternative in self.field("Recommends").split(",")]
        self.assertIn("fonts-arphic-uming", recommends[0])
        self.assertIn("qt6-wayland", recommends)

    def test_software_centres_show_this_release(self):
        with tempfile.TemporaryDirectory(prefix="package-tree-") as tree:
            run(["dpkg-deb", "--extract", OPTIONS.deb, tree])
            metainfo = ElementTree.parse(tree + METAINFO).getroot()
        releases = [release.get("version") for release in metainfo.iter("release")]
        self.assertEqual(releases[:1], [self.field("Version")], "the newest release is this package's version")

    def test_contents(self):
        listing = run(["dpkg-deb", "--contents", OPTIONS.deb]).stdout
        files = {line.split()[-1].lstrip(".") for line in listing.splitlines() if not line.startswith("d")}
        self.assertEqual(files, FILES)

    @staticmethod
    def features_left_out():
        """What hardening-check looks for that Debian's own programs on this machine lack.

        Control-flow protection: Debian's C library start-up files carry no such marks, so no
        program linked here has it. Branch protection, which Debian 13's hardening-check asks of
        every program, is an AArch64 feature: no x86 program has it."""
        left_out = ["--nocfprotection"]
        usage = subprocess.run(["hardening-check", "--help"], capture_output=True, text=True).stdout
        if "--nobranchprotection" in usage and os.uname().machine != "aarch64":
            left_out.append("--nobranchprotection")
        return left_out

    def test_hardened_as_debian_builds_its_own(self):
        # Every feature dpkg-buildflags gives (PIE, stack protector, fortified functions, RELRO,
        # immediate binding) but those no program here has.
        with tempfile.TemporaryDirectory(prefix="package-tree-") as tree:
            run(["dpkg-deb", "--extract", OPTIONS.deb, tree])
            checked = subprocess.run(
                ["hardening-check", *self.features_left_out(), tree + PROGRAM],
                capture_output=True,
                text=True,
                timeout=120,
            )
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_lintian_has_nothing_to_say(self):
        # Every tag down to the pedantic ones, and the experimental ones too.
        checked = subprocess.run(
            ["lintian", "--pedantic", "--display-info", "--display-experimental", OPTIONS.changes],
            capture_output=True,
            text=True,
            timeout=600,
        )
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        tags = [line for line in checked.stdout.splitlines() if line[1:3] == ": "]
        self.assertEqual(tags, [])

    def test_software_centres_find_the_program(self):
        # The whole tree as installed: the validator also ties the AppStream description to the
        # desktop entry it names.
        with tempfile.TemporaryDirectory(prefix="package-tree-") as tree:
            run(["dpkg-deb", "--extract", OPTIONS.deb, tree])
            checked = subprocess.run(
                ["appstreamcli", "validate-tree", "--no-net", *APPSTREAM_ACCEPTED, tree],
                capture_output=True,
                text=True,
                timeout=120,
            )
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


class InstalledPackageTest(unittest.TestCase):
    """The package installed with apt-get, as a user gets it."""

    @classmethod
    def setUpClass(cls):
        deb = os.path.abspath(OPTIONS.deb)
        # Only what apt-get installs for the package is removed again, never a package someone
        # else installs meanwhile.
        plan = apt_get("install", "--simulate", deb).stdout
        cls.brought_in = [line.split()[1] for line in plan.splitlines() if line.startswith("Inst ")]
        cls.brought_in.remove(PACKAGE)
        try:
            apt_get("install", deb)
        except BaseException:
            cls.remove()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.remove()
        # The machine is as it was: nothing of the package is left.
        leftovers = [path for path in FILES if os.path.exists(path)]
        left_installed = [name for name in [PACKAGE, *cls.brought_in] if is_installed(name)]
        if leftovers or left_installed:
            raise AssertionError("removal left %s behind" % (leftovers + left_installed))

    @classmethod
    def remove(cls):
        for names in ([PACKAGE], cls.brought_in):
            installed = [name for name in names if is_installed(name)]
            if installed:
                apt_get("remove", *installed)

    def test_files_in_place(self):
        listed = set(run(["dpkg", "--listfiles", PACKAGE]).stdout.split())
        self.assertLessEqual(FILES, listed)
        self.assertTrue(os.access(PROGRAM, os.X_OK))
        self.assertEqual(png_size(ICON), (32, 32))

    def test_desktop_entry(self):
        checked = subprocess.run(["desktop-file-validate", DESKTOP_FILE], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout + checked.stderr, "", "desktop-file-validate has remarks")
        entry = desktop_entry(DESKTOP_FILE)
        self.assertEqual(shutil.which(entry["Exec"].split()[0], path="/usr/bin:/bin"), PROGRAM)
        self.assertEqual(entry["Icon"], os.path.splitext(os.path.basename(ICON))[0])

    def test_installed_program_starts(self):
        entry = desktop_entry(DESKTOP_FILE)
        with Screen() as screen, Program(PROGRAM, screen) as program:
            window = program.find_window()
            # Window managers tie the window to the desktop entry by its class.
            wm_class = screen.run(["xprop", "-id", str(window), "WM_CLASS"]).stdout
            self.assertIn('"%s"' % entry["StartupWMClass"], wm_class)
            program.request_close()
            self.assertEqual(program.wait_for_exit(), 0, program.output())

    def test_installed_program_runs_on_wayland(self):
        # The Wayland plugin the package recommends shows the window natively, with Qt's title bar.
        with WaylandScreen() as screen, screen.program(PROGRAM) as program:
            program.find_window()
            self.assertTrue(program.decorated())
            program.request_close()
            self.assertEqual(program.wait_for_exit(), 0, program.output())


def root_command():
    """How this process runs a command as root: directly, through sudo, or not at all."""
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"], capture_output=True).returncode == 0:
        return ["sudo", "-n"]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the source folder (its debian/ builds the package)")
    args, rest = parser.parse_known_args()

    OPTIONS.sudo = root_command()
    if OPTIONS.sudo is None:
        print("skipped: installing the package needs root or password-free sudo")
        sys.exit(SKIP)
    if is_installed(PACKAGE):
        print("skipped: a %s package is installed already and is left alone" % PACKAGE)
        sys.exit(SKIP)

    scratch = tempfile.mkdtemp(prefix="package-test-")
    try:
        package_script = os.path.join(os.path.abspath(args.source), "scripts", "package.sh")
        made = subprocess.run([package_script, scratch], capture_output=True, text=True)
        if made.returncode != 0:
            sys.exit("building the package failed:\n" + made.stdout[-5000:] + made.stderr[-5000:])
        debs = glob.glob(os.path.join(scratch, PACKAGE + "_*.deb"))
        changes = glob.glob(os.path.join(scratch, PACKAGE + "_*.changes"))
        if len(debs) != 1 or len(changes) != 1:
            sys.exit("the build made %s instead of one package and its changes" % (debs + changes or "nothing"))
        OPTIONS.deb, OPTIONS.changes = debs[0], changes[0]
        print("package:", os.path.basename(OPTIONS.deb))
        # apt-get hands a local package to its unprivileged download user, who must reach it.
        os.chmod(scratch, 0o755)
        result = unittest.main(argv=[sys.argv[0], "-v", *rest], exit=False).result
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
