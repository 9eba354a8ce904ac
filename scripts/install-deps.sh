#!/bin/sh
# Installs, through apt-get, whatever is missing on a Debian 12, 13 or testing machine for one purpose:
#   run   building and running the program: debian/control's Build-Depends but the unit tests'
#         (Debian's nocheck build profile) and the package's Recommends (the caption's Chinese
#         face, Qt's Wayland plugin); on a machine without a display, also what the run command's
#         tour of the program on a virtual screen needs, and nothing of it where there is one.
#   tour  that and the tour's tools, display or not (make tour).
#   package building the Debian package (make package): Build-Depends but the unit tests'.
#   test  (the default) everything the tests need besides: the whole of Build-Depends, the Depends
#         of the tests that run the installed program (debian/tests/control), the tour's tools and
#         the tools of the developers' own targets, listed below.
#   ci    that and what continuous integration runs beyond the tests (.ci/run): debootstrap, which
#         makes its clean machines.
# Each list is read from the file that owns it. Says in a line what it installs and why before it
# asks for sudo, and does nothing when everything is already there.
set -eu
cd "$(dirname "$0")/.."

# The virtual screen, its window manager, what drives the program and takes its pictures.
# The sans face of the window's Latin text in the tour's pictures.
tour_packages="python3 xvfb xauth openbox xdotool x11-utils imagemagick fonts-dejavu-core"
# Sanitizers, the fuzzer and clang-tidy (make test-sanitize, make fuzz, scripts/tidy.sh); the
# benchmarks (make bench); the package's build and checks (make test-package: lintian,
# hardening-check, the desktop entry's validator, clones of the sources, autopkgtest itself).
developer_packages="clang clang-tidy libclang-rt-dev valgrind libx11-dev libxdamage-dev
    lintian devscripts desktop-file-utils file git autopkgtest"
# The clean machines of continuous integration (scripts/clean-machine.sh).
ci_packages="debootstrap"

# The packages a field of a Debian control file names: the first of each set of alternatives, with
# no versions, architectures or build profiles, and neither this package nor autopkgtest's "@".
field_packages() {
    awk -v field="$2" '
        /^#/ { next }
        /^$/ { inside = 0; next }
        /^[^ \t]/ {
            inside = tolower($0) ~ ("^" tolower(field) ":")
            if (inside) sub(/^[^:]*:/, "")
        }
        inside { print }
    ' "$1" | tr '\n' ' ' | tr ',' '\n' |
        sed -e 's/|.*//' -e 's/([^)]*)//g' -e 's/\[[^]]*\]//g' -e 's/<[^>]*>//g' \
            -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' |
        grep -v -x -e '' -e '@' -e '@builddeps@' -e 'picturelist' -e '\$.*' | paste -sd ' '
}

# The names of the packages apt-get would install, asked without root.
planned() {
    plan=$(apt-get --simulate --quiet "$@" 2>/dev/null) || return 1
    printf '%s\n' "$plan" | sed -n 's/^Inst \([^ ]*\).*/\1/p'
}

# Those of the named packages that are not installed.
not_installed() {
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            printf '%s ' "$package"
    done
}

has_display() {
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
}

recommends=$(field_packages debian/control Recommends)
test_packages=""
case "${1:-test}" in
    run | tour)
        profiles="--build-profiles=nocheck"
        if [ "$1" = run ] && has_display; then
            packages=$recommends
            why="to build the program (debian/control's Build-Depends) and to run it ($recommends)"
        else
            tour_why=""
            [ "$1" = run ] && tour_why=", as there is no display,"
            packages="$recommends $tour_packages"
            why="to build the program (debian/control's Build-Depends), to run it ($recommends) and${tour_why} to tour it on a virtual screen ($tour_packages)"
        fi
        ;;
    package)
        profiles="--build-profiles=nocheck"
        packages=""
        why="to build the Debian package (debian/control's Build-Depends)"
        ;;
    test | ci)
        profiles=""
        packages="$recommends $tour_packages"
        extra=""
        extra_why=""
        if [ "$1" = ci ]; then
            extra=$ci_packages
            extra_why=", and for continuous integration's clean machines ($extra)"
        fi
        # Without what they recommend, as autopkgtest installs a test's Depends: that would be some
        # 150 packages more, which no test uses.
        # shellcheck disable=SC2046,SC2086
        test_packages=$(printf '%s\n' $(field_packages debian/tests/control Depends) $developer_packages $extra |
            sort -u | paste -sd ' ')
        why="to build the program and run every test: debian/control's Build-Depends, what the tests of the installed program need (debian/tests/control), the tour's tools and the developers' (sanitizers, fuzzer, clang-tidy, benchmarks, package checks)$extra_why"
        ;;
    *)
        echo "usage: $0 [run|tour|package|test|ci]" >&2
        exit 2
        ;;
esac

# Where apt cannot answer yet (no package lists on a fresh machine), everything is installed.
# shellcheck disable=SC2086
if build=$(planned $profiles build-dep ./) && others=$(planned install $packages) &&
    tests=$(planned install --no-install-recommends $test_packages); then
    missing=$(printf '%s\n' $build $others $tests | sort -u | paste -sd ' ')
    [ -z "$missing" ] && exit 0
    count="$(echo "$missing" | wc -w) packages"
else
    # shellcheck disable=SC2086
    missing="$(not_installed $packages $test_packages)"
    count="what is missing"
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "Packages are missing and there is neither root nor sudo to install them: $missing" >&2
    exit 1
fi
echo "Installing $count through apt-get${sudo:+ with sudo}, $why."
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
[ -z "$packages" ] || $sudo apt-get install -y -q $packages
# shellcheck disable=SC2086
[ -z "$test_packages" ] || $sudo apt-get install -y -q --no-install-recommends $test_packages
# shellcheck disable=SC2086
$sudo apt-get build-dep -y -q $profiles ./
# Font packages installed after fontconfig's own trigger ran leave the system's font cache stale:
# every program would then rescan the fonts at start and write a cache of its own into the user's
# folders.
if command -v fc-cache >/dev/null 2>&1; then
    $sudo fc-cache --system-only
fi
