#!/bin/sh
# Builds and runs every test, installing what is missing first (Debian 12, 13 or testing, apt-get):
# the package's Build-Depends, the Depends of its autopkgtests and the developers' tools, then the
# Windows build's cross compilers and Wine (where Debian has Wine).
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh test
scripts/install-windows-deps.sh
exec make test
