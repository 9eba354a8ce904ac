#!/bin/sh
# Installs, through apt-get, whatever is missing on a Debian 12 or 13 machine: for running the program
# (`run`), or for that and every test (`test`, the default). Does nothing when everything is
# already there.
set -eu

# What building and running the program needs, its headless tour included (Xvfb, openbox, xdotool,
# xprop, ImageMagick); what the tests, benchmarks, sanitizers and packaging need on top of that.
run_packages="cmake make g++ dpkg-dev qt6-base-dev libfontconfig-dev fonts-arphic-uming qt6-wayland \
python3 xvfb xauth openbox xdotool x11-utils imagemagick"
test_packages="wmctrl dbus at-spi2-core python3-pyatspi orca speech-dispatcher \
desktop-file-utils file git clang clang-tidy libclang-rt-dev valgrind libx11-dev libxdamage-dev \
weston appstream lintian devscripts adwaita-qt6 qt6-gtk-platformtheme \
libglib2.0-bin dconf-gsettings-backend gsettings-desktop-schemas gnome-themes-extra"

case "${1:-test}" in
    run) packages=$run_packages ;;
    test) packages="$run_packages $test_packages" ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "These packages are missing and there is neither root nor sudo to install them:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
$sudo apt-get install -y -q $missing
# Font packages installed after fontconfig's own trigger ran leave the system's font cache stale:
# every program would then rescan the fonts at start and write a cache of its own into the user's
# folders.
if command -v fc-cache >/dev/null 2>&1; then
    $sudo fc-cache --system-only
fi
