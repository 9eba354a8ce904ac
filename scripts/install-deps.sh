#!/bin/sh
# Installs, through apt-get, whatever of the build and test needs is missing on a Debian 12
# machine. Does nothing when everything is already there.
set -eu

packages="cmake make g++ qt6-base-dev libfontconfig-dev fonts-arphic-uming \
xvfb xauth xdotool x11-utils imagemagick openbox wmctrl \
dbus at-spi2-core python3 python3-pyatspi orca speech-dispatcher desktop-file-utils dpkg-dev file \
clang clang-tidy libclang-rt-14-dev valgrind libx11-dev libxdamage-dev \
qt6-wayland weston appstream lintian devscripts adwaita-qt6 qt6-gtk-platformtheme"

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
