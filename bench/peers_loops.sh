#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Three for() loops in quenvor-cli (14 digits), bc -l, python3 and lua5.4,
# timed as whole processes with hyperfine once every peer is shown to compute
# the same result; then the peak memory of quenvor-cli as the loops grow.
#   bench/peers_loops.sh [build-dir] [passes]   (scripts/install-deps.sh --bench)
#   BC=0 bench/peers_loops.sh build 1000000      bc checks the results but is not timed
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${1:-build}/src/app/quenvor-cli"
passes="${2:-100000}"
runs="${RUNS:-10}"
py=/usr/bin/python3  # the plain interpreter: a launcher shim adds its own start-up
lua=lua5.4
[[ -x "$cli" ]] || { echo "build quenvor-cli first (ninja -C build)" >&2; exit 2; }
for tool in hyperfine bc "$py" "$lua"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: scripts/install-deps.sh --bench" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# write NAME N: the loop NAME of N passes in each language; its variable is s or c.
write() {
    local name=$1 n=$2
    case $name in
    sin)
        printf 'for(i=0; i<%s; i=i+1){ s = s + SIN(i*0.001); }\n' "$n" >"$work/$name$n.SEQ"
        printf 's=0\nfor(i=0; i<%s; i=i+1){ s = s + s(i*0.001); }\ns\n' "$n" >"$work/$name$n.bc"
        printf 'import math\ns = 0.0\nfor i in range(%s):\n    s = s + math.sin(i*0.001)\nprint(s)\n' \
            "$n" >"$work/$name$n.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do s = s + math.sin(i*0.001) end\nprint(s)\n' \
            "$n" >"$work/$name$n.lua" ;;
    poly)
        printf 'for(i=0; i<%s; i=i+1){ s = s + i*i/3 - 2*i + 1; }\n' "$n" >"$work/$name$n.SEQ"
        printf 's=0\nfor(i=0; i<%s; i=i+1){ s = s + i*i/3 - 2*i + 1; }\ns\n' "$n" >"$work/$name$n.bc"
        printf 's = 0.0\nfor i in range(%s):\n    s = s + i*i/3 - 2*i + 1\nprint(s)\n' \
            "$n" >"$work/$name$n.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do s = s + i*i/3 - 2*i + 1 end\nprint(s)\n' \
            "$n" >"$work/$name$n.lua" ;;
    count)
        printf 'for(i=0; i<%s; i=i+1){ if(i%%3 == 0){ c = c + 1; } }\n' "$n" >"$work/$name$n.SEQ"
        # bc's % is an integer remainder only with scale 0.
        printf 'scale=0\nc=0\nfor(i=0; i<%s; i=i+1){ if(i%%3 == 0){ c = c + 1; } }\nc\n' \
            "$n" >"$work/$name$n.bc"
        printf 'c = 0\nfor i in range(%s):\n    if i %% 3 == 0:\n        c = c + 1\nprint(c)\n' \
            "$n" >"$work/$name$n.py"
        printf 'local c = 0\nfor i = 0, %s-1 do if i %% 3 == 0 then c = c + 1 end end\nprint(c)\n' \
            "$n" >"$work/$name$n.lua" ;;
    esac
}
var() { [[ $1 == count ]] && echo c || echo s; }
q() { echo "$cli --set digit=14 --param '$(var "$1") = 0' run $work/$1$2.SEQ"; }

# The value quenvor-cli stored, bc's, python3's and lua5.4's, agreeing to 9
# significant digits (quenvor-cli rounds every intermediate value to 14 digits).
check() {
    local name=$1 n=$2 v
    v=$("$cli" --json --set digit=14 --param "$(var "$name") = 0" run "$work/$name$n.SEQ" | grep -o "\"$(var "$name") = [^\"]*" | sed 's/.*= //')
    local b p l
    b=$(BC_LINE_LENGTH=0 bc -l "$work/$name$n.bc")
    p=$("$py" "$work/$name$n.py")
    l=$("$lua" "$work/$name$n.lua")
    echo "$name: quenvor-cli $v, bc -l $b, python3 $p, lua5.4 $l"
    "$py" - "$v" "$b" "$p" "$l" <<'PY' || { echo "$name: the peers disagree" >&2; exit 1; }
import sys
v = [float(x) for x in sys.argv[1:]]
ok = all(abs(x - v[0]) <= 1e-9 * max(1.0, abs(v[0])) for x in v)
sys.exit(0 if ok else 1)
PY
}

for name in sin poly count; do write "$name" "$passes"; done
echo "== results, $passes passes"
for name in sin poly count; do check "$name" "$passes"; done

for name in sin poly count; do
    echo "== $name, $passes passes, whole processes"
    timed=("$(q "$name" "$passes")" "$py $work/$name$passes.py" "$lua $work/$name$passes.lua")
    [[ ${BC:-1} == 0 ]] || timed+=("bc -l $work/$name$passes.bc")
    hyperfine --warmup 1 --runs "$runs" -N --export-markdown "$work/$name.md" "${timed[@]}" >/dev/null
    cat "$work/$name.md"
done

echo "== peak memory of quenvor-cli (maximum resident set, KiB)"
for name in sin poly count; do
    for n in 10000 1000000; do
        write "$name" "$n"
        /usr/bin/time -f "$name, $n passes: %M KiB, %e s" \
            "$cli" --set digit=14 --param "$(var "$name") = 0" run "$work/$name$n.SEQ" >/dev/null
    done
done
