#!/bin/sh
# Runs the window definition's libFuzzer harnesses for a bounded time each: the reader alone, then
# the loader that builds the window from what it reads.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
# The working corpus, shared by both, grows in BUILD_DIR/fuzz-corpus, starting from the shipped definition, the
# seeds and every past finding. On a finding the input is kept in BUILD_DIR/fuzz-artifacts; once
# the fault is fixed, copy it to tests/fuzz/regressions/ so that CTest replays it for good.
set -eu
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
cp "$root/resources/Unit2.json" "$corpus/shipped.json"

# The sanitizers' options and leak suppressions are built into the fuzzer (cmake/Sanitizers.cmake).
export QT_QPA_PLATFORM=offscreen

# -timeout: an input that takes this long is a hang. -rss_limit_mb also caps single allocations.
for harness in description_fuzz form_loader_fuzz; do
    if ! "$build/tests/fuzz/$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -max_len=8192 -dict="$root/tests/fuzz/form-definition.dict" \
            -artifact_prefix="$artifacts/" -print_final_stats=1 \
            "$corpus" "$root/tests/fuzz/seeds" "$root/tests/fuzz/regressions"; then
        echo "fuzz: $harness found its contract broken; the input is in $artifacts" >&2
        exit 1
    fi
done
