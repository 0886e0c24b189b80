#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"

nx_install_packages
nx_build "$NX_ROOT/build"
trap nx_logdb_stop EXIT
nx_logdb_start "$NX_ROOT/build/logdb-test"
cd "$NX_ROOT/build"
ctest --output-on-failure -j"$(nproc)"
