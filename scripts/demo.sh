#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated installation on loopback and the
# console logged in to it. Closing the console stops the simulator.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"

nx_install_packages
nx_build "$NX_ROOT/build"
BUILD=$NX_ROOT/build

stop_all() {
    kill "$NX_SIM_PID" 2>/dev/null || true
    wait "$NX_SIM_PID" 2>/dev/null || true
    nx_logdb_stop
}
NX_SIM_PID=
trap stop_all EXIT
nx_start_sim "$BUILD" "$BUILD/ovp-sim-demo.log" --account "$NX_DEMO_USER:$NX_DEMO_PASSWORD"
echo "ovp-sim on 127.0.0.1:$NX_SIM_PORT (log: $BUILD/ovp-sim-demo.log)"

# The console reads config.ini and ./translate/ from its working directory.
cd "$BUILD"
nx_set_server_port config.ini "$NX_SIM_PORT"
# The log pages read the demo's log database; the console runs without it too.
nx_logdb_demo "$BUILD/config.ini" || echo "demo: the log database did not start; log pages stay empty" >&2
status=0
./talkback-console -serverip 127.0.0.1 -user "$NX_DEMO_USER" -password "$NX_DEMO_PASSWORD" || status=$?
exit $status
