#!/usr/bin/env bash
# A private MariaDB instance holding the talk, terminal and user logs the console reads, and the
# device-group tables of its group editor.
#
#   logdb.sh start              create (first time) and start the instance, database and account
#   logdb.sh stop               stop it
#   logdb.sh seed fixture|demo|bench
#                               replace the log rows: small test fixtures, some thousands of demo
#                               rows, or a terminal log of a million rows for the benchmark
#   logdb.sh config FILE        write the port and the console's account into FILE (config.ini)
#
# Environment: NX_LOGDB_DIR (default build/logdb), NX_LOGDB_PORT (default 8666).
# The instance listens on 127.0.0.1 only; its data, socket, log and account file live in
# NX_LOGDB_DIR. The console's password is generated on the first start and kept in
# NX_LOGDB_DIR/account (mode 600, shell syntax: NX_LOGDB_USER, NX_LOGDB_PASSWORD); it is never
# printed.
set -euo pipefail
source "$(dirname "$0")/common.sh"

DIR=${NX_LOGDB_DIR:-$NX_ROOT/build/logdb}
PORT=${NX_LOGDB_PORT:-8666}
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
DATA=$DIR/data
SOCK=$DIR/mysqld.sock
PIDFILE=$DIR/mysqld.pid
ACCOUNT=$DIR/account
OS_USER=$(id -un)
SQL_DIR=$NX_ROOT/scripts/logdb

admin_sql() {  # runs SQL from stdin as the instance's administrator, over the private socket
    mariadb --no-defaults --socket="$SOCK" -u"$OS_USER" --batch "$@"
}

is_running() {
    [ -f "$PIDFILE" ] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null
}

ensure_account() {
    if [ ! -f "$ACCOUNT" ]; then
        local pw
        pw=$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')
        (umask 077; printf 'NX_LOGDB_USER=console\nNX_LOGDB_PASSWORD=%s\n' "$pw" >"$ACCOUNT")
    fi
    # shellcheck disable=SC1090
    source "$ACCOUNT"
}

cmd_start() {
    if ! command -v mariadbd >/dev/null || ! command -v mariadb >/dev/null; then
        echo "logdb: mariadb-server and mariadb-client are not installed" >&2
        exit 1
    fi
    if [ ${#SOCK} -gt 100 ]; then
        echo "logdb: socket path too long: $SOCK" >&2
        exit 1
    fi
    if is_running; then
        echo "logdb: already running (pid $(cat "$PIDFILE"))"
    else
        if [ ! -d "$DATA/mysql" ]; then
            rm -rf "$DATA"
            mariadb-install-db --no-defaults --datadir="$DATA" --user="$OS_USER" \
                --auth-root-authentication-method=socket --auth-root-socket-user="$OS_USER" \
                --skip-test-db >"$DIR/install.log" 2>&1 \
                || { echo "logdb: install failed, see $DIR/install.log" >&2; exit 1; }
        fi
        rm -f "$SOCK"
        setsid mariadbd --no-defaults --datadir="$DATA" --user="$OS_USER" \
            --bind-address=127.0.0.1 --port="$PORT" --socket="$SOCK" --pid-file="$PIDFILE" \
            --log-error="$DIR/mysqld.err" --skip-name-resolve --skip-log-bin \
            --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 \
            </dev/null >/dev/null 2>&1 &
        local i
        for i in $(seq 1 300); do
            if mariadb-admin --no-defaults --socket="$SOCK" -u"$OS_USER" ping >/dev/null 2>&1; then
                break
            fi
            if [ "$i" = 300 ]; then
                echo "logdb: server did not start, see $DIR/mysqld.err" >&2
                exit 1
            fi
            sleep 0.1
        done
        echo "logdb: running on 127.0.0.1:$PORT (data in $DATA)"
    fi
    ensure_account
    # The password goes through standard input, never through a command line.
    admin_sql <<SQL
CREATE DATABASE IF NOT EXISTS talkbacklog CHARACTER SET utf8mb4;
CREATE USER IF NOT EXISTS '$NX_LOGDB_USER'@'127.0.0.1' IDENTIFIED BY '$NX_LOGDB_PASSWORD';
CREATE USER IF NOT EXISTS '$NX_LOGDB_USER'@'localhost' IDENTIFIED BY '$NX_LOGDB_PASSWORD';
ALTER USER '$NX_LOGDB_USER'@'127.0.0.1' IDENTIFIED BY '$NX_LOGDB_PASSWORD';
ALTER USER '$NX_LOGDB_USER'@'localhost' IDENTIFIED BY '$NX_LOGDB_PASSWORD';
GRANT ALL ON talkbacklog.* TO '$NX_LOGDB_USER'@'127.0.0.1';
GRANT ALL ON talkbacklog.* TO '$NX_LOGDB_USER'@'localhost';
SQL
    admin_sql talkbacklog <"$SQL_DIR/schema.sql"
    admin_sql talkbacklog <"$SQL_DIR/group_schema.sql"
}

cmd_stop() {
    if ! is_running; then
        echo "logdb: not running"
        return 0
    fi
    local pid i
    pid=$(cat "$PIDFILE")
    kill "$pid"
    for i in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || { echo "logdb: stopped"; return 0; }
        sleep 0.1
    done
    echo "logdb: server $pid did not stop" >&2
    return 1
}

cmd_seed() {
    local what=${1:-}
    case "$what" in
        fixture|demo|bench) ;;
        *) echo "usage: logdb.sh seed fixture|demo|bench" >&2; exit 2 ;;
    esac
    is_running || { echo "logdb: not running" >&2; exit 1; }
    admin_sql talkbacklog <"$SQL_DIR/schema.sql"
    admin_sql talkbacklog <"$SQL_DIR/$what.sql"
    # The device groups get the fixture's or the demo's rows (the benchmark keeps the fixture's).
    admin_sql talkbacklog <"$SQL_DIR/group_schema.sql"
    case "$what" in
        demo) admin_sql talkbacklog <"$SQL_DIR/group_demo.sql" ;;
        *) admin_sql talkbacklog <"$SQL_DIR/group_fixture.sql" ;;
    esac
    echo "logdb: seeded $what"
}

cmd_config() {
    local file=${1:-}
    [ -n "$file" ] || { echo "usage: logdb.sh config FILE" >&2; exit 2; }
    ensure_account
    local tmp
    umask 077
    tmp=$(mktemp)
    # Keep every other line of the file; replace the three keys in group [Setting].
    if [ -f "$file" ]; then
        awk '
            /^\[/ { insetting = ($0 == "[Setting]") }
            insetting && /^(MySqlPort|MySqlUser|MySqlPassword)=/ { next }
            { print }
        ' "$file" >"$tmp"
    fi
    grep -qx '\[Setting\]' "$tmp" || printf '[Setting]\n' >>"$tmp"
    # The password reaches awk through its environment, not its command line (visible to ps).
    NX_PW="$NX_LOGDB_PASSWORD" awk -v port="$PORT" -v user="$NX_LOGDB_USER" '
        { print }
        $0 == "[Setting]" { print "MySqlPort=" port; print "MySqlUser=" user; print "MySqlPassword=" ENVIRON["NX_PW"] }
    ' "$tmp" >"$tmp.new"
    mv "$tmp.new" "$file"
    rm -f "$tmp"
    chmod 600 "$file"
    echo "logdb: wrote port and account to $file"
}

case "${1:-}" in
    start) cmd_start ;;
    stop) cmd_stop ;;
    seed) shift; cmd_seed "$@" ;;
    config) shift; cmd_config "$@" ;;
    *) echo "usage: logdb.sh start|stop|seed fixture|demo|bench|config FILE" >&2; exit 2 ;;
esac
