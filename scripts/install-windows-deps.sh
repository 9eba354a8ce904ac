#!/bin/sh
# Installs, through apt-get, whatever is missing for the Windows build and its checks on a Debian
# 12, 13 or testing machine: the mingw-w64 cross compilers (the -win32 ones for the program, whose
# runtime needs no threads library, and the -posix ones, whose C++ runtime has the threads GoogleTest needs),
# their binutils, NSIS for the installer, GoogleTest's sources for the layer's unit tests, and Wine
# with its 32-bit half to run both executables, the fonts and the Chinese locale the checks run
# in. Does nothing when everything is already there.
#
# Debian testing carries no Wine: there only the toolchain is installed, and the checks under Wine
# skip themselves.
set -eu

toolchain="g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix"
toolchain="$toolchain binutils-mingw-w64-i686"
toolchain="$toolchain binutils-mingw-w64-x86-64 nsis googletest rapidjson-dev cmake make python3"
# What the checks under Wine need beside Wine itself: a screen, the tools that drive and read it,
# the Song face's substitute and the zh_CN locale's definition.
checks="xvfb xauth xdotool x11-utils imagemagick fonts-arphic-uming locales"
# Wine's own fonts (MS Sans Serif among them) come in fonts-wine, which wine recommends.
wine="wine wine64 wine32:i386 libwine libwine:i386 fonts-wine"

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Whether this release has a package of that name to install (apt-cache answers without error for
# a name that other packages merely refer to).
available() {
    apt-cache show --no-all-versions "$1" 2>/dev/null | grep -q '^Version:'
}

missing_of() {
    missing=""
    for package in "$@"; do
        installed "$package" || missing="$missing $package"
    done
    printf '%s' "$missing"
}

# shellcheck disable=SC2086
missing=$(missing_of $toolchain $checks $wine)
[ -z "$missing" ] && exit 0
# Where this release carries no Wine and the toolchain is there, there is nothing to install.
# shellcheck disable=SC2086
if ! available wine64 && [ -z "$(missing_of $toolchain)" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "Packages are missing and there is neither root nor sudo to install them:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive

echo "Installing what the Windows build and its checks under Wine need"
$sudo apt-get update -q
if available wine64; then
    # The 32-bit executable runs in Wine's i386 half, whose packages must match the amd64 ones'
    # version: apt upgrades the amd64 twins where they are older.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
        $sudo apt-get update -q
    fi
    packages="$toolchain $checks $wine"
else
    echo "This Debian release carries no Wine: installing the cross toolchain only; the checks under Wine will be skipped"
    packages="$toolchain"
fi
# shellcheck disable=SC2046,SC2086
$sudo apt-get install -y -q $(missing_of $packages)
