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
        NX_SIM_PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n1)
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
