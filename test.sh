#!/bin/sh
# Builds and runs every test, installing what is missing first (Debian 12 or 13, apt-get): the
# package's Build-Depends, the Depends of its autopkgtests and the developers' tools.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh test
# The Windows build's toolchain and Wine are installed here too, once their tests are part of the run.
exec make test
