#!/bin/sh
# Builds and runs every test, installing what is missing first (Debian 12, apt-get).
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh test
exec make test
