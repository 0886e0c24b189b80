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
