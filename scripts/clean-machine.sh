#!/bin/sh
# A clean, minimal Debian system in a folder, as a newcomer's machine: no display, nothing installed
# but Debian's minimal base, sudo and a user "newcomer" who may use it. Try a change the way a
# newcomer meets it:
#   scripts/clean-machine.sh make bookworm /var/tmp/clean-12     (or trixie, testing; about 4 minutes)
#   scripts/clean-machine.sh run /var/tmp/clean-12 ./run.sh      (in a fresh clone of this checkout's HEAD)
#   scripts/clean-machine.sh remove /var/tmp/clean-12
# `run` clones the committed HEAD, not the work tree, into the user's home, and runs the command
# there as that user with neither DISPLAY nor WAYLAND_DISPLAY set. Needs root and debootstrap.
set -eu

usage() {
    echo "usage: $0 make bookworm|trixie|testing DIR | run DIR COMMAND... | remove DIR" >&2
    exit 2
}

mount_all() {
    root=$1
    mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
    mountpoint -q "$root/sys" || mount -t sysfs sysfs "$root/sys"
    for dir in dev dev/pts dev/shm; do
        mountpoint -q "$root/$dir" || mount --bind "/$dir" "$root/$dir"
    done
}

unmount_all() {
    root=$1
    for dir in dev/shm dev/pts dev sys proc; do
        if mountpoint -q "$root/$dir"; then umount -l "$root/$dir"; fi
    done
}

[ $# -ge 2 ] || usage
command=$1
shift
[ "$(id -u)" -eq 0 ] || {
    echo "$0: needs root (debootstrap, mount, chroot)" >&2
    exit 1
}

case "$command" in
    make)
        [ $# -eq 2 ] || usage
        suite=$1
        root=$2
        case "$suite" in bookworm | trixie | testing) ;; *) usage ;; esac
        [ -e "$root" ] && {
            echo "$0: $root already exists" >&2
            exit 1
        }
        debootstrap --variant=minbase --include=sudo,ca-certificates "$suite" "$root" http://deb.debian.org/debian
        cat >"$root/etc/apt/sources.list" <<EOF
deb http://deb.debian.org/debian $suite main
deb http://deb.debian.org/debian $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
        if [ "$suite" = testing ]; then
            # The mirror's Release file for testing may be past its Valid-Until date between
            # publications; a throwaway test machine accepts it.
            echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99no-check-valid-until"
        fi
        cp /etc/resolv.conf "$root/etc/resolv.conf"
        chroot "$root" useradd --create-home --shell /bin/bash newcomer
        echo "newcomer ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/newcomer"
        chmod 0440 "$root/etc/sudoers.d/newcomer"
        ;;
    run)
        [ $# -ge 2 ] || usage
        root=$1
        shift
        [ -d "$root/home/newcomer" ] || {
            echo "$0: $root is not a machine made by '$0 make'" >&2
            exit 1
        }
        checkout=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
        rm -rf "$root/home/newcomer/picturelist"
        git clone --quiet --no-hardlinks "$checkout" "$root/home/newcomer/picturelist"
        chroot "$root" chown -R newcomer:newcomer /home/newcomer/picturelist
        mount_all "$root"
        trap 'unmount_all "$root"' EXIT INT TERM
        status=0
        # runuser -l gives the user's own login environment: no DISPLAY, no WAYLAND_DISPLAY.
        chroot "$root" runuser -l newcomer -c "cd picturelist && $*" || status=$?
        exit $status
        ;;
    remove)
        root=$1
        unmount_all "$root"
        rm -rf --one-file-system "$root"
        ;;
    *) usage ;;
esac
