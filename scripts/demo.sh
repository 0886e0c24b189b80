#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated installation on loopback and the
# console logged in to it, with a private log database. Closing the console stops both.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"

nx_install_packages
nx_build "$NX_ROOT/build"
BUILD=$NX_ROOT/build

NX_SIM_PID=
demo_stop() {
    if [ -n "$NX_SIM_PID" ]; then
        kill "$NX_SIM_PID" 2>/dev/null || true
        wait "$NX_SIM_PID" 2>/dev/null || true
    fi
    nx_logdb_stop
}
trap demo_stop EXIT

# The log pages read a private log database with some thousands of rows; its port and the
# console's account go into config.ini, and the server's talk-log parameter points at it.
nx_logdb_demo "$BUILD/config.ini"
# The console reaches the media library on the fixed port 8906, where the file service must sit.
nx_start_sim "$BUILD" "$BUILD/ovp-sim-demo.log" --account "$NX_DEMO_USER:$NX_DEMO_PASSWORD" \
    --talk-log-server "127.0.0.1:$NX_LOGDB_PORT" --file-port 8906
echo "ovp-sim on 127.0.0.1:$NX_SIM_PORT (log: $BUILD/ovp-sim-demo.log)"
for _ in $(seq 1 100); do grep -q 'file service on\|cannot serve files' "$BUILD/ovp-sim-demo.log" && break; sleep 0.1; done
if ! grep -q 'file service on' "$BUILD/ovp-sim-demo.log"; then
    echo "demo: port 8906 is taken by another program: the media page will show no demo library" >&2
fi

# The console reads config.ini and ./translate/ from its working directory.
cd "$BUILD"
nx_set_server_port config.ini "$NX_SIM_PORT"
chmod 600 config.ini  # it holds the log-database password
status=0
./talkback-console -serverip 127.0.0.1 -user "$NX_DEMO_USER" -password "$NX_DEMO_PASSWORD" || status=$?
exit $status
