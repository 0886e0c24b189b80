#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target over its corpus.
# Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"

nx_install_packages
nx_build "$NX_ROOT/build"
# The log-database tests read a private MariaDB instance on a free port (NX_TEST_MYSQL_*).
trap nx_logdb_stop EXIT
nx_logdb_start "$NX_ROOT/build/logdb-test"
# Here a log-database test without its database fails rather than skips.
export NX_REQUIRE_MYSQL=1
# A build that registered no test is a failure, not an empty pass.
(cd "$NX_ROOT/build" && ctest --output-on-failure --no-tests=error -j"$(nproc)")
bash "$NX_ROOT/scripts/smoke.sh" "$NX_ROOT/build"

bash "$NX_ROOT/scripts/sanitize.sh"
bash "$NX_ROOT/scripts/fuzz.sh"
