#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for NX_FUZZ_SECONDS
# (default 30) over a copy of its seed corpus in fuzz/corpus/<target>/, half as many at once as
# there are cores. Any crash, leak or sanitizer report fails; its input is kept in
# build-fuzz/artifacts/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"
seconds=${NX_FUZZ_SECONDS:-30}
jobs=$(( $(nproc) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1

BUILD=$NX_ROOT/build-fuzz
cmake -S "$NX_ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON -DNX_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target nx_fuzz_targets -j"$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$BUILD/artifacts"

run_one() {  # run_one <target>: 0 clean, 1 on any report
    local target=$1 name
    name=$(basename "$target")
    mkdir -p "$work/$name"
    [ -d "$NX_ROOT/fuzz/corpus/$name" ] && cp -r "$NX_ROOT/fuzz/corpus/$name/." "$work/$name/"
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$BUILD/artifacts/$name-" "$work/$name" > "$work/$name.log" 2>&1; then
        echo "fuzzed $name for ${seconds}s: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$') runs, clean"
    else
        echo "FAILED: $name"
        tail -n 60 "$work/$name.log"
        return 1
    fi
}
# Full malloc stacks, so leak suppressions can match frames inside Qt (built without frame
# pointers); the suppressions are the sanitizer run's (scripts/lsan.supp).
export ASAN_OPTIONS="fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$NX_ROOT/scripts/lsan.supp:print_suppressions=0"
export -f run_one
export work seconds BUILD NX_ROOT

mapfile -t targets < <(find "$BUILD/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
# A build that made no fuzz target, or not one for each fuzz/fuzz_*.cpp, has not fuzzed what it
# claims: that is a failure, not a clean run.
if [ ${#targets[@]} -eq 0 ]; then
    echo "FAILED: no fuzz target found in $BUILD/fuzz" >&2
    exit 1
fi
for src in "$NX_ROOT"/fuzz/fuzz_*.cpp; do
    [ -x "$BUILD/fuzz/$(basename "$src" .cpp)" ] || { echo "FAILED: no fuzz target built from $src" >&2; exit 1; }
done
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {} || status=1
exit $status
