#!/bin/sh
# Takes a tour of the program on a virtual screen and saves screenshots of it, for a machine
# without a display: the window as it opens, the list open, and an entry picked.
#   scripts/tour.sh PATH_TO_PICTURELIST     (pictures go to tour/, or to $PICTURELIST_TOUR_DIR)
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 PATH_TO_PICTURELIST" >&2
    exit 2
fi
here="$(dirname "$0")"
PYTHONPATH="$here/../tests/support/python${PYTHONPATH:+:$PYTHONPATH}" exec /usr/bin/python3 "$here/tour.py" "$1"
