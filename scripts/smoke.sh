#!/usr/bin/env bash
# Real-window smoke test under Xvfb: the login dialog, then a console logged in to ovp-sim with
# its main window shown, then a tour of every page the navigation shows. Screenshots go to
# <build>/smoke-login.png, <build>/smoke-main.png and <build>/smoke-<page class>.png; a window that
# is not mapped, a screenshot of one colour, a simulator without its file service or a failed page
# tour (see tests/smoke/smoke_tour.cpp) fails the test.
set -euo pipefail
source "$(dirname "$0")/common.sh"
# Absolute, since the console runs in a folder of its own.
BUILD=$(cd "${1:-$NX_ROOT/build}" && pwd)
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "smoke: $*" >&2; exit 1; }
# not_blank <png>: fails unless the image holds more than one colour.
not_blank() {
    local colours
    colours=$(identify -format '%k' "$1" 2>/dev/null || echo 0)
    [ "${colours:-0}" -gt 1 ] || fail "$1 is blank"
}

# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
PIDS+=($!)
for _ in $(seq 1 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"
unset QT_QPA_PLATFORM

# The file service: the console reaches the media library on this port of the server's address,
# so ovp-sim must serve it there; when another program holds the port the console would list
# that program's files, and the test stops.
FILE_PORT=8906
start_sim() {
    nx_start_sim "$BUILD" "$WORK/sim.log" --account "$NX_DEMO_USER:$NX_DEMO_PASSWORD" \
        --media-root "$WORK/media" --file-port "$FILE_PORT"
    PIDS+=("$NX_SIM_PID")
    # The demo library is made (sox, lame) before the file service starts.
    for _ in $(seq 1 300); do
        grep -q '^file service on ' "$WORK/sim.log" && return 0
        grep -q 'cannot serve files' "$WORK/sim.log" && \
            fail "ovp-sim cannot serve files on port $FILE_PORT: $(sed -n 's/.*cannot serve files on [^ ]*: //p' "$WORK/sim.log")"
        kill -0 "$NX_SIM_PID" 2>/dev/null || break
        sleep 0.1
    done
    cat "$WORK/sim.log" >&2
    fail "ovp-sim reported no file service"
}

# The demo media library, plus one large file whose download is still running when the tour
# photographs the transfer queue.
mkdir -p "$WORK/media"
# Smoke runs on one machine take turns for the file service's fixed port.
exec 9>"${TMPDIR:-/tmp}/talkback-file-port-8906.lock"
flock -w 900 9 || fail "port 8906 stayed taken by another smoke run"
start_sim
[ -d "$WORK/media/media/Mp3Root" ] || fail "ovp-sim made no media library"
truncate -s 768M "$WORK/media/media/Mp3Root/large.mp3"

# The console runs in a copy of what it reads from its working directory.
mkdir -p "$WORK/run"
cp -r "$BUILD/translate" "$BUILD/images" "$WORK/run/"
nx_set_server_port "$WORK/run/config.ini" "$NX_SIM_PORT"
cd "$WORK/run"

# wait_window <min width> <seconds>: true once a mapped top-level window at least that wide shows.
wait_window() {
    local width=$1 limit=$2 i
    for i in $(seq 1 $((limit * 5))); do
        if xwininfo -root -children 2>/dev/null | grep -oE ' [0-9]+x[0-9]+\+' \
            | awk -F'x' -v w="$width" '$1 + 0 >= w && $1 + 0 < 5000 { found = 1 } END { exit !found }'; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# 1. Without a password the login dialog waits for the operator.
"$BUILD/talkback-console" -serverip 127.0.0.1 -user "$NX_DEMO_USER" > "$WORK/login.log" 2>&1 &
LOGIN_PID=$!
PIDS+=("$LOGIN_PID")
wait_window 300 20 || fail "the login dialog did not show"
sleep 1
import -window root "$BUILD/smoke-login.png"
not_blank "$BUILD/smoke-login.png"
kill -0 "$LOGIN_PID" 2>/dev/null || fail "the console ended at the login dialog"
kill "$LOGIN_PID"; wait "$LOGIN_PID" 2>/dev/null || true

# 2. With all three options it logs in and opens the main window.
"$BUILD/talkback-console" -serverip 127.0.0.1 -user "$NX_DEMO_USER" -password "$NX_DEMO_PASSWORD" \
    > "$WORK/console.log" 2>&1 &
CONSOLE_PID=$!
PIDS+=("$CONSOLE_PID")
wait_window 1000 30 || { cat "$WORK/console.log" >&2; fail "the main window did not show"; }
sleep 3
import -window root "$BUILD/smoke-main.png"
not_blank "$BUILD/smoke-main.png"
kill -0 "$CONSOLE_PID" 2>/dev/null || { cat "$WORK/console.log" >&2; fail "the console ended"; }
kill "$CONSOLE_PID"; wait "$CONSOLE_PID" 2>/dev/null || true

# 3. The page tour: the same start-up, then every page of the navigation, one screenshot each.
"$BUILD/tests/smoke-tour" -serverip 127.0.0.1 -user "$NX_DEMO_USER" -password "$NX_DEMO_PASSWORD" \
    --out "$BUILD" > "$WORK/tour.log" 2>&1 || { cat "$WORK/tour.log" >&2; fail "the page tour failed"; }
SHOTS=$(grep -c '^smoke-tour: .*\.png$' "$WORK/tour.log" || true)
[ "${SHOTS:-0}" -gt 0 ] || { cat "$WORK/tour.log" >&2; fail "the page tour saved no screenshot"; }
for shot in $(sed -n 's/^smoke-tour: \(.*\.png\)$/\1/p' "$WORK/tour.log"); do not_blank "$shot"; done
echo "smoke: logged in, main window shown, $SHOTS page screenshots; all in $BUILD/smoke-*.png"
