#!/usr/bin/python3
"""The package is reproducible: built twice from fresh clones in different folders, at
different times, it is the same file byte for byte.

    test_reproducible.py --source .

Each clone builds the package as Debian does, with dpkg-buildpackage and without the tests; its
dates come from debian/changelog. On a difference, diffoscope (when installed) says where.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

OPTIONS = argparse.Namespace(source=None)


def run(args, cwd, env=None):
    done = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=1800)
    if done.returncode != 0:
        raise AssertionError("%s failed:\n%s%s" % (" ".join(args), done.stdout[-3000:], done.stderr[-3000:]))
    return done


def build_package(folder):
    """A fresh clone of the committed sources in folder, built into a package; the package's path."""
    clone = os.path.join(folder, "picturelist")
    run(["git", "clone", "--quiet", "--no-hardlinks", OPTIONS.source, clone], cwd=folder)
    env = {name: value for name, value in os.environ.items() if name != "SOURCE_DATE_EPOCH"}
    env["DEB_BUILD_OPTIONS"] = "nocheck parallel=%d" % (os.cpu_count() or 1)
    run(["dpkg-buildpackage", "-b", "-us", "-uc", "--build-profiles=nocheck"], cwd=clone, env=env)
    packages = [name for name in os.listdir(folder) if name.startswith("picturelist_") and name.endswith(".deb")]
    if len(packages) != 1:
        raise AssertionError("expected one package, found %s" % packages)
    return os.path.join(folder, packages[0])


class ReproducibleTest(unittest.TestCase):
    def test_two_builds_give_the_same_package(self):
        with tempfile.TemporaryDirectory(prefix="reproducible-a-") as first, \
                tempfile.TemporaryDirectory(prefix="reproducible-b-another-folder-") as second:
            one = build_package(first)
            other = build_package(second)
            with open(one, "rb") as a, open(other, "rb") as b:
                same = a.read() == b.read()
            if not same and shutil.which("diffoscope"):
                explained = subprocess.run(["diffoscope", one, other], capture_output=True, text=True)
                print(explained.stdout[-20000:], file=sys.stderr)
            self.assertTrue(same, "the two packages differ")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.source = os.path.abspath(args.source)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
