#!/bin/sh
# Builds the Debian package (debian/) the Debian way, from this checkout's files as they stand,
# committed or not, without the tests. The build runs in a copy under OUT, since
# dpkg-buildpackage writes into the source tree and leaves the package beside it, in OUT.
#   scripts/package.sh OUT
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1")
copy="$out/picturelist"
rm -rf "$copy"
mkdir -p "$copy"
cd "$root"
# Files deleted but not yet committed are listed too, and passed over.
git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read --warning=no-failed-read --create --file=- |
    tar --extract --file=- --directory="$copy"
cd "$copy"
DEB_BUILD_OPTIONS="nocheck parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" exec dpkg-buildpackage -b -us -uc --build-profiles=nocheck
