#!/bin/sh
# Writes the Debian package of a configured and built tree into it (cmake/Packaging.cmake). The
# same sources give the same package, byte for byte, wherever and whenever it is made: every date
# in it is the last commit's (SOURCE_DATE_EPOCH, unless already set) and nothing records the path.
#   scripts/package.sh BUILD_DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
cd "$build"
exec cpack -G DEB
