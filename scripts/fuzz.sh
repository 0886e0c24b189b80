#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for NX_FUZZ_SECONDS
# (default 30) over a copy of its seed corpus in fuzz/corpus/<target>/. Any crash fails.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"
seconds=${NX_FUZZ_SECONDS:-30}

CC=clang CXX=clang++ nx_build "$NX_ROOT/build-fuzz" -DFUZZ=ON -DNX_BENCH=OFF
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "$NX_ROOT"/build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    mkdir -p "$work/$name"
    [ -d "$NX_ROOT/fuzz/corpus/$name" ] && cp -r "$NX_ROOT/fuzz/corpus/$name/." "$work/$name/"
    echo "fuzzing $name for ${seconds}s"
    if ! (cd "$work" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
            "$work/$name" > "$work/$name.log" 2>&1); then
        echo "FAILED: $name"; tail -n 60 "$work/$name.log"; status=1
    fi
done
exit $status
