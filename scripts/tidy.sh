#!/bin/sh
# clang-tidy over the program and the class library, with the checks .clang-tidy states; fails on
# any finding. Needs the compile commands of a configured build (cmake --preset default).
#   scripts/tidy.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
exec run-clang-tidy -p "$build" -quiet "$root/(src|platform)/.*\.cpp$"
