#!/usr/bin/env bash
# Starts a private log database of its own, fills its terminal log with a million rows, and runs
# bench_logdb (pages) and bench_logexport (CSV export) against it; the instance is stopped at the
# end.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"
nx_install_packages
nx_build "$NX_ROOT/build"
export NX_LOGDB_DIR="$NX_ROOT/build/logdb-bench"
NX_LOGDB_PORT=$(nx_free_port)
export NX_LOGDB_PORT
trap '"$NX_ROOT/scripts/logdb.sh" stop' EXIT
"$NX_ROOT/scripts/logdb.sh" start
"$NX_ROOT/scripts/logdb.sh" seed bench
# shellcheck disable=SC1091
source "$NX_LOGDB_DIR/account"
export NX_BENCH_MYSQL_PORT=$NX_LOGDB_PORT NX_BENCH_MYSQL_USER=$NX_LOGDB_USER \
    NX_BENCH_MYSQL_PASSWORD=$NX_LOGDB_PASSWORD
"$NX_ROOT/build/bench/bench_logdb"
echo "== bench_logexport"
"$NX_ROOT/build/bench/bench_logexport"
