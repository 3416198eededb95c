#!/usr/bin/env bash
# Fails when an include of src/ runs up a floor: platform/ may include only
# itself, services/ only platform and itself, project/ only platform, services
# and itself; generators/ is opened only by mainwindow/, wizard/ and itself, and
# wizard/ only by mainwindow/ and itself. Prints each offending include.
# Usage: scripts/check-floors.sh [source folder, default src]
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}
cd "$src"

folders=$(find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | tr '\n' ' ')

grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' . |
    awk -v folders="$folders" -v src="$src" '
    BEGIN {
        n = split(folders, list, " ")
        for (i = 1; i <= n; i++) isFolder[list[i]] = 1
        may["platform"] = " platform "
        may["services"] = " platform services "
        may["project"] = " platform services project "
        openedBy["generators"] = " mainwindow wizard generators "
        openedBy["wizard"] = " mainwindow wizard "
    }
    # a/b/../c -> a/c
    function normal(path,    parts, k, i, out, depth) {
        k = split(path, parts, "/")
        depth = 0
        for (i = 1; i <= k; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == "..") { if (depth > 0) depth--; continue }
            out[++depth] = parts[i]
        }
        path = ""
        for (i = 1; i <= depth; i++) path = path (i > 1 ? "/" : "") out[i]
        return path
    }
    function exists(path,    line) {
        if ((getline line < path) >= 0) { close(path); return 1 }
        return 0
    }
    {
        file = $0; sub(/:.*/, "", file); sub(/^\.\//, "", file)
        rest = $0; sub(/^[^:]*:/, "", rest)
        number = rest; sub(/:.*/, "", number)
        target = rest; sub(/^[^"<]*["<]/, "", target); sub(/[">].*/, "", target)
        dir = file; sub(/\/[^\/]*$/, "", dir)
        # A quoted name is looked for beside the file first, then from src.
        resolved = exists(dir "/" target) ? normal(dir "/" target) : normal(target)
        to = resolved; sub(/\/.*/, "", to)
        from = file; sub(/\/.*/, "", from)
        if (!(to in isFolder) || to == resolved || to == from) next
        if ((from in may) && index(may[from], " " to " ") == 0)
            why = from "/ may include only" may[from]
        else if ((to in openedBy) && index(openedBy[to], " " from " ") == 0)
            why = to "/ is included only from" openedBy[to]
        else
            next
        sub(/ $/, "", why)
        printf "%s/%s:%s: includes %s: %s\n", src, file, number, resolved, why
        bad++
    }
    END { exit bad > 0 }'
