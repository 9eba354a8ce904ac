#!/bin/sh
# Writes windows/picturelist.ico, the Windows executable's icon, with tools/make_icon: the program's
# 32 pixel art (resources/pictures/mainicon.png, made by tools/make_pictures) and the 16, 20, 24,
# 40, 48, 64 and 256 pixel sizes, each drawn at its size. Builds the tool in a folder of its own
# (needs Qt 6's development files); run it from anywhere after the icon changes, and commit the
# result: the same sources write the same bytes.
set -eu
cd "$(dirname "$0")/.."
build="${TMPDIR:-/tmp}/picturelist-make-icon"
cmake -S tools -B "$build" >/dev/null
cmake --build "$build" --target make_icon >/dev/null
QT_QPA_PLATFORM=offscreen "$build/make_icon" resources/pictures/mainicon.png windows/picturelist.ico
