#!/bin/sh
# Installs, through apt-get, whatever is missing on a Debian 12 or 13 machine: for running the program
# (`run`), or for that and every test (`test`, the default). Does nothing when everything is
# already there.
#
# What building and testing need is debian/control's Build-Depends, the one list of it; `run`
# leaves out what only the tests need (Debian's nocheck build profile) and adds what the run
# command's headless tour needs: an X server, a window manager, the tools that drive it and take
# its pictures, the Song face the caption is drawn in and the sans face of the window's Latin text
# (fontconfig takes any of several faces, and on Debian testing the URW ones, which ImageMagick
# brings, satisfy it).
set -eu
cd "$(dirname "$0")/.."

tour_packages="python3 xvfb xauth openbox xdotool x11-utils imagemagick fonts-arphic-uming fonts-dejavu-core"

case "${1:-test}" in
    run) profiles="--build-profiles=nocheck" ;;
    test) profiles="" ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac

# What apt-get would install, asked without root. Where apt cannot answer yet (no package lists on
# a fresh machine), everything is installed.
# shellcheck disable=SC2086
if plan=$(apt-get --simulate --quiet $profiles build-dep ./ 2>/dev/null); then
    missing=$(printf '%s\n' "$plan" | sed -n 's/^Inst \([^ ]*\).*/\1/p' | paste -sd ' ')
else
    missing="the build dependencies"
fi
for package in $tour_packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $package"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "Packages are missing and there is neither root nor sudo to install them: $missing" >&2
    exit 1
fi
if [ -n "$profiles" ]; then
    echo "Installing what building and the tour need"
else
    echo "Installing what building and testing need"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
$sudo apt-get install -y -q $tour_packages
# shellcheck disable=SC2086
$sudo apt-get build-dep -y -q $profiles ./
# Font packages installed after fontconfig's own trigger ran leave the system's font cache stale:
# every program would then rescan the fonts at start and write a cache of its own into the user's
# folders.
if command -v fc-cache >/dev/null 2>&1; then
    $sudo fc-cache --system-only
fi
