#!/usr/bin/env bash
# Checks that includes run only downward: ui/app -> the pages (ui/terminals, ui/tasks,
# ui/system) -> ui/base -> model/ -> core/. A page folder uses no other page folder.
# Prints every include that runs the wrong way and exits 1 when there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# allowed <folder>: the include prefixes a source in that folder may use.
allowed() {
    case $1 in
        core) echo "core" ;;
        model/*) echo "core model" ;;
        ui/base) echo "core model ui/base" ;;
        ui/terminals|ui/tasks|ui/system) echo "core model ui/base $1" ;;
        ui/app) echo "core model ui" ;;
    esac
}

bad=0
for dir in core model/devices model/services ui/base ui/terminals ui/tasks ui/system ui/app; do
    ok=$(allowed "$dir")
    while IFS=: read -r file line text; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
        case $target in core/*|model/*|ui/*) ;; *) continue ;; esac
        fine=0
        for prefix in $ok; do
            case $target in "$prefix"/*) fine=1 ;; esac
        done
        if [ "$fine" = 0 ]; then
            echo "$file:$line: $dir includes $target"
            bad=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir"/*.h "$dir"/*.cpp /dev/null || true)
done
[ "$bad" = 0 ] && echo "includes run only downward"
exit "$bad"
