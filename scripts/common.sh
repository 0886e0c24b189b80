# Shared by the scripts: install what scripts/packages.txt lists and is missing.
NX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

nx_install_packages() {
    local wanted=() missing=() p
    mapfile -t wanted < <(grep -v '^\s*#' "$NX_ROOT/scripts/packages.txt" | awk 'NF {print $1}')
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

nx_build() {  # nx_build <build dir> [cmake options...]
    local dir=$1; shift
    cmake -S "$NX_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

nx_free_port() {  # prints a TCP port nothing listens on at 127.0.0.1
    local p
    for _ in $(seq 1 200); do
        p=$((20000 + RANDOM % 30000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"
            return 0
        fi
    done
    return 1
}

# nx_logdb_start <folder>: starts a private log database on a free port, seeds the test
# fixtures, and exports NX_TEST_MYSQL_HOST/PORT/USER/PASSWORD for the tests. The caller stops
# it with nx_logdb_stop (set a trap).
nx_logdb_start() {
    export NX_LOGDB_DIR=$1
    local attempt
    # Another program on the machine may take the free port before the server binds it: then
    # the start fails and another port is tried.
    for attempt in 1 2 3; do
        NX_LOGDB_PORT=$(nx_free_port)
        export NX_LOGDB_PORT
        "$NX_ROOT/scripts/logdb.sh" start && break
        [ "$attempt" -lt 3 ] || return 1
    done
    "$NX_ROOT/scripts/logdb.sh" seed fixture
    # shellcheck disable=SC1091
    source "$NX_LOGDB_DIR/account"
    export NX_TEST_MYSQL_HOST=127.0.0.1 NX_TEST_MYSQL_PORT=$NX_LOGDB_PORT
    export NX_TEST_MYSQL_USER=$NX_LOGDB_USER NX_TEST_MYSQL_PASSWORD=$NX_LOGDB_PASSWORD
}

nx_logdb_stop() {
    [ -n "${NX_LOGDB_DIR:-}" ] && "$NX_ROOT/scripts/logdb.sh" stop || true
}

# nx_logdb_demo <config.ini>: starts the demo's log database (build/logdb, port 8666 unless
# NX_LOGDB_PORT says otherwise), fills it with demo rows on its first start, and writes the port
# and the account into the console's config.ini. Stop it with nx_logdb_stop.
nx_logdb_demo() {
    export NX_LOGDB_DIR=${NX_LOGDB_DIR:-$NX_ROOT/build/logdb}
    export NX_LOGDB_PORT=${NX_LOGDB_PORT:-8666}
    local fresh=0
    [ -d "$NX_LOGDB_DIR/data/mysql" ] || fresh=1
    "$NX_ROOT/scripts/logdb.sh" start
    [ "$fresh" = 0 ] || "$NX_ROOT/scripts/logdb.sh" seed demo
    "$NX_ROOT/scripts/logdb.sh" config "$1"
}

# nx_set_server_port <config.ini> <port>: sets Setting/ServerPort, keeping every other line.
nx_set_server_port() {
    local file=$1 port=$2
    [ -f "$file" ] || : > "$file"
    awk -v port="$port" '
        BEGIN { insec = 0; done = 0 }
        /^[ \t]*\[/ {
            if (insec && !done) { print "ServerPort=" port; done = 1 }
            insec = ($0 ~ /^[ \t]*\[[ \t]*Setting[ \t]*\]/)
        }
        insec && /^[ \t]*ServerPort[ \t]*=/ { if (!done) print "ServerPort=" port; done = 1; next }
        { print }
        END {
            if (!done) { if (!insec) print "[Setting]"; print "ServerPort=" port }
        }' "$file" > "$file.tmp" && mv "$file.tmp" "$file"
}

# nx_start_sim <build dir> <log file> [ovp-sim options...]: starts ovp-sim (with its built-in demo
# installation unless --data is given) on a free loopback port; sets NX_SIM_PID and NX_SIM_PORT.
nx_start_sim() {
    local dir=$1 log=$2; shift 2
    "$dir/ovp-sim" --port 0 "$@" > "$log" 2>&1 &
    NX_SIM_PID=$!
    NX_SIM_PORT=
    for _ in $(seq 1 100); do
        # The log may not exist yet (the background start has not opened it): not an error.
        NX_SIM_PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" 2>/dev/null | head -n1 || true)
        [ -n "$NX_SIM_PORT" ] && return 0
        kill -0 "$NX_SIM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "ovp-sim did not start:" >&2
    cat "$log" >&2
    return 1
}

# The account the demo and the smoke test log in with.
NX_DEMO_USER=admin
NX_DEMO_PASSWORD=admin123
