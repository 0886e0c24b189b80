#!/usr/bin/env bash
# Checks that includes run only downward: ui/app -> the pages (ui/terminals, ui/tasks,
# ui/system) -> ui/base -> model/ -> core/. A page folder uses no other page folder.
# Prints every include that runs the wrong way and exits 1 when there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(core|model|ui)/' \
    core/*.h core/*.cpp model/*/*.h model/*/*.cpp ui/*/*.h ui/*/*.cpp /dev/null |
awk -F: '
    # allowed[folder] lists the include prefixes a source in that folder may use.
    BEGIN {
        allowed["core"] = "core"
        allowed["model/devices"] = allowed["model/services"] = "core model"
        allowed["ui/base"] = "core model ui/base"
        allowed["ui/terminals"] = "core model ui/base ui/terminals"
        allowed["ui/tasks"] = "core model ui/base ui/tasks"
        allowed["ui/system"] = "core model ui/base ui/system"
        allowed["ui/app"] = "core model ui"
        bad = 0
    }
    {
        src = $1; lineno = $2
        text = $0; sub(/^[^:]*:[^:]*:/, "", text)
        match(text, /"[^"]+"/); target = substr(text, RSTART + 1, RLENGTH - 2)
        dir = src; sub(/\/[^\/]*$/, "", dir)
        n = split(allowed[dir], prefixes, " ")
        fine = 0
        for (i = 1; i <= n; i++)
            if (index(target, prefixes[i] "/") == 1) fine = 1
        if (!fine) { print src ":" lineno ": " dir " includes " target; bad = 1 }
    }
    END {
        if (!bad) print "includes run only downward"
        exit bad
    }'
