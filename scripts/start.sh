#!/bin/sh
# Starts the program. On a machine without a display it shows the program on a virtual
# screen instead and takes a tour of it.
set -eu
build=${1:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: taking a tour of the program on a virtual screen instead."
    exec "$(dirname "$0")/tour.sh" "$build/picturelist"
fi
exec "$build/picturelist"
