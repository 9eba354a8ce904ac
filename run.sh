#!/bin/sh
# Builds and starts the program, installing what is missing first (Debian 12, apt-get).
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh run
exec make run
