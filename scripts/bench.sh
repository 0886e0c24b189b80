#!/usr/bin/env bash
# Builds and runs every benchmark in bench/; each prints its figure, its baseline and the ratio.
# Benchmarks never decide a pass or a failure. Screen benchmarks (bench_*_page) run on the
# offscreen platform unless QT_QPA_PLATFORM says otherwise; bench_media_page needs lame and id3,
# like the page itself.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"
nx_install_packages
nx_build "$NX_ROOT/build"
for b in "$NX_ROOT"/build/bench/bench_*; do
    # Programs only: the build also leaves bench_*_autogen folders (and other files) here.
    [ -f "$b" ] && [ -x "$b" ] || continue
    case "$(basename "$b")" in bench_logdb|bench_logexport) continue ;; esac  # below, with a database of its own
    echo "== $(basename "$b")"
    (cd "$NX_ROOT/build" && "$b") || echo "(benchmark $(basename "$b") did not complete)"
done
echo "== bench_logdb, bench_logexport"
bash "$NX_ROOT/scripts/bench_logdb.sh" || echo "(benchmark bench_logdb did not complete)"
