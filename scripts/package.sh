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
# The single quotes are for the inner shell.
# shellcheck disable=SC2016
git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for file; do [ -e "$file" ] && printf "%s\0" "$file"; done' sh |
    tar --null --files-from=- --create --file=- | tar --extract --file=- --directory="$copy"
cd "$copy"
DEB_BUILD_OPTIONS="nocheck parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" exec dpkg-buildpackage -b -us -uc --build-profiles=nocheck
