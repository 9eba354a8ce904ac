#!/bin/sh
# Builds and starts the program, installing what is missing first (Debian 12 or 13, apt-get): what
# building and running need, and the tour's tools only where there is no display to start it on.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh run
exec make run
