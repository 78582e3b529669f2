#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Script shapes beyond the plain for() loop (goto loops of several forms, an
# indexed array, a matrix m[i][j], a Fibonacci array, a dot product of two
# arrays, a unary minus, function calls, display forms, plot(),
# write(), loops inside loops two and three deep, stop() in an if(),
# sigma(), read() of a file, ln_solv() of a 2x2 system and nroot() in a loop)
# in quenvor-cli (14 digits), python3 and lua5.4, timed as whole
# processes with hyperfine once every peer is shown to compute the same result.
#   bench/peers_shapes.sh [build-dir] [passes] [shape ...]   (scripts/install-deps.sh --bench)
#   COUNT=1 bench/peers_shapes.sh build 20000                 instructions a pass, beside python3
set -euo pipefail
cd "$(dirname "$0")/.."
cli="$(realpath "${1:-build}")/src/app/quenvor-cli"
passes="${2:-100000}"
shift $(($# < 2 ? $# : 2))
shapes=("$@")
[[ ${#shapes[@]} -gt 0 ]] ||
    shapes=(goto goto_jump goto_block goto_if array matrix fib dot minus calls form1 form2 plot write
        nested nested3 stop sigma_loop sigma read ln_solv nroot)
runs="${RUNS:-10}"
py=/usr/bin/python3  # the plain interpreter: a launcher shim adds its own start-up
lua=lua5.4
[[ -x "$cli" ]] || { echo "build quenvor-cli first (ninja -C build)" >&2; exit 2; }
for tool in hyperfine "$py" "$lua"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: scripts/install-deps.sh --bench" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# write NAME N: the shape NAME of N passes in each language. Every script
# leaves its result in s (the quenvor scripts start from --param 's = 0').
write() {
    local name=$1 n=$2
    case $name in
    goto)
        printf 'i = 0;\nL1: s = s + i*2;\ni = i + 1;\nif(i < %s) goto L1;\n' "$n" >"$name.SEQ"
        printf 's = 0.0\ni = 0\nwhile True:\n    s = s + i*2\n    i = i + 1\n    if not i < %s: break\nprint(s)\n' "$n" >"$name.py"
        printf 'local s, i = 0.0, 0\n::L1:: s = s + i*2\ni = i + 1\nif i < %s then goto L1 end\nprint(s)\n' "$n" >"$name.lua" ;;
    goto_jump)
        printf 'i = 0;\nL1: s = s + i*2;\ni = i + 1;\nif(i >= %s) goto L2;\ngoto L1;\nL2: c = i;\n' "$n" >"$name.SEQ"
        printf 's = 0.0\ni = 0\nwhile True:\n    s = s + i*2\n    i = i + 1\n    if i >= %s: break\nc = i\nprint(s)\n' "$n" >"$name.py"
        printf 'local s, i, c = 0.0, 0, 0\n::L1:: s = s + i*2\ni = i + 1\nif i >= %s then goto L2 end\ngoto L1\n::L2:: c = i\nprint(s)\n' "$n" >"$name.lua" ;;
    goto_block)
        printf 'i = 0;\nL1: s = s + i*2;\ni = i + 1;\nif(i < %s){ goto L1; }\n' "$n" >"$name.SEQ"
        printf 's = 0.0\ni = 0\nwhile True:\n    s = s + i*2\n    i = i + 1\n    if not i < %s: break\nprint(s)\n' "$n" >"$name.py"
        printf 'local s, i = 0.0, 0\n::L1:: s = s + i*2\ni = i + 1\nif i < %s then goto L1 end\nprint(s)\n' "$n" >"$name.lua" ;;
    goto_if)
        # Straight-line statements with an if() block, run by a goto loop.
        printf 'i = 0;\nc = 0;\nL1: s = s + i*2;\nif(i %% 3 == 0){ s = s + 1; c = c + 1; }\ni = i + 1;\nif(i < %s) goto L1;\n' "$n" >"$name.SEQ"
        printf 's, c, i = 0.0, 0, 0\nwhile True:\n    s = s + i*2\n    if i %% 3 == 0:\n        s = s + 1\n        c = c + 1\n    i = i + 1\n    if not i < %s: break\nprint(s)\n' "$n" >"$name.py"
        printf 'local s, c, i = 0.0, 0, 0\n::L1:: s = s + i*2\nif i %% 3 == 0 then s = s + 1; c = c + 1 end\ni = i + 1\nif i < %s then goto L1 end\nprint(s)\n' "$n" >"$name.lua" ;;
    nested | sigma_loop)
        # n passes of the inner loop: 100 of them in each outer pass.
        local in=$((n < 100 ? n : 100)) out
        out=$((n / in))
        if [[ $name == nested ]]; then
            printf 'for(i=0; i<%s; i=i+1){ for(j=0; j<%s; j=j+1){ s = s + i*j; } }\n' "$out" "$in" >"$name.SEQ"
            printf 's = 0.0\nfor i in range(%s):\n    for j in range(%s):\n        s = s + i*j\nprint(s)\n' "$out" "$in" >"$name.py"
            printf 'local s = 0.0\nfor i = 0, %s-1 do for j = 0, %s-1 do s = s + i*j end end\nprint(s)\n' "$out" "$in" >"$name.lua"
        else
            printf 'for(i=0; i<%s; i=i+1){ t = sigma(k, k=1, k<=%s, +1, k*i); s = s + t; }\n' "$out" "$in" >"$name.SEQ"
            printf 's = 0.0\nfor i in range(%s):\n    t = 0.0\n    for k in range(1, %s+1):\n        t = t + k*i\n    s = s + t\nprint(s)\n' "$out" "$in" >"$name.py"
            printf 'local s = 0.0\nfor i = 0, %s-1 do local t = 0.0; for k = 1, %s do t = t + k*i end; s = s + t end\nprint(s)\n' "$out" "$in" >"$name.lua"
        fi ;;
    nested3)
        # n passes of the innermost loop: 10 of them in each middle pass, 10
        # middle passes in each outer one.
        local in=$((n < 100 ? 1 : 10)) out
        out=$((n / (in * in)))
        printf 'for(i=0; i<%s; i=i+1){ for(j=0; j<%s; j=j+1){ for(k=0; k<%s; k=k+1){ s = s + i*j - k; } } }\n' "$out" "$in" "$in" >"$name.SEQ"
        printf 's = 0.0\nfor i in range(%s):\n    for j in range(%s):\n        for k in range(%s):\n            s = s + i*j - k\nprint(s)\n' "$out" "$in" "$in" >"$name.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do for j = 0, %s-1 do for k = 0, %s-1 do s = s + i*j - k end end end\nprint(s)\n' "$out" "$in" "$in" >"$name.lua" ;;
    stop)
        printf 'for(i=0; i<%s; i=i+1){ s = s + i; if(s < 0) stop(0, "negative"); }\n' "$n" >"$name.SEQ"
        printf 'import sys\ns = 0.0\nfor i in range(%s):\n    s = s + i\n    if s < 0: sys.exit("negative")\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do s = s + i; if s < 0 then error("negative") end end\nprint(s)\n' "$n" >"$name.lua" ;;
    sigma)
        printf 's = sigma(k, k=1, k<=%s, +1, k*k);\n' "$n" >"$name.SEQ"
        printf 's = 0.0\nfor k in range(1, %s+1):\n    s = s + k*k\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nfor k = 1, %s do s = s + k*k end\nprint(s)\n' "$n" >"$name.lua" ;;
    array)
        # Indices are computed to 5 digits: past 10^5 passes the loops go
        # round the first 10^5 elements.
        local ix=i
        ((n > 100000)) && ix='i%100000'
        printf 'for(i=0; i<%s; i=i+1){ a[%s] = i*2; }\nfor(i=0; i<%s; i=i+1){ s = s + a[%s]; }\n' "$n" "$ix" "$n" "$ix" >"$name.SEQ"
        printf 'a = {}\nfor i in range(%s):\n    a[%s] = i*2\ns = 0.0\nfor i in range(%s):\n    s = s + a[%s]\nprint(s)\n' "$n" "$ix" "$n" "$ix" >"$name.py"
        printf 'local a, s = {}, 0.0\nfor i = 0, %s-1 do a[%s] = i*2 end\nfor i = 0, %s-1 do s = s + a[%s] end\nprint(s)\n' "$n" "$ix" "$n" "$ix" >"$name.lua" ;;
    matrix)
        # n elements filled, then summed: rows of 1000 (fewer below 10^5).
        local cols=$((n < 100000 ? (n < 100 ? n : 100) : 1000)) rows
        rows=$((n / cols))
        printf 'for(i=0; i<%s; i=i+1){ for(j=0; j<%s; j=j+1){ m[i][j] = i + j*2; } }\nfor(i=0; i<%s; i=i+1){ for(j=0; j<%s; j=j+1){ s = s + m[i][j]; } }\n' "$rows" "$cols" "$rows" "$cols" >"$name.SEQ"
        printf 'm = [[0.0] * %s for _ in range(%s)]\nfor i in range(%s):\n    r = m[i]\n    for j in range(%s):\n        r[j] = i + j*2\ns = 0.0\nfor i in range(%s):\n    r = m[i]\n    for j in range(%s):\n        s = s + r[j]\nprint(s)\n' "$cols" "$rows" "$rows" "$cols" "$rows" "$cols" >"$name.py"
        printf 'local m, s = {}, 0.0\nfor i = 0, %s-1 do local r = {}; m[i] = r; for j = 0, %s-1 do r[j] = i + j*2 end end\nfor i = 0, %s-1 do local r = m[i]; for j = 0, %s-1 do s = s + r[j] end end\nprint(s)\n' "$rows" "$cols" "$rows" "$cols" >"$name.lua" ;;
    fib | dot)
        # As array: past 10^5 passes the elements go round the first 10^5.
        local ix=i i1='i-1' i2='i-2' last=$((n - 1))
        if ((n > 100000)); then
            ix='i%100000' i1='(i-1)%100000' i2='(i-2)%100000' last="$(((n - 1) % 100000))"
        fi
        if [[ $name == fib ]]; then
            # Each element the sum of the two before it, kept below 10^6.
            printf 'a[0] = 0;\na[1] = 1;\nfor(i=2; i<%s; i=i+1){ a[%s] = (a[%s] + a[%s]) %% 1000003; }\ns = a[%s];\n' "$n" "$ix" "$i1" "$i2" "$last" >"$name.SEQ"
            printf 'import math\na = {0: 0.0, 1: 1.0}\nfor i in range(2, %s):\n    a[%s] = math.fmod(a[%s] + a[%s], 1000003)\ns = a[%s]\nprint(s)\n' "$n" "$ix" "$i1" "$i2" "$last" >"$name.py"
            printf 'local a = {[0] = 0.0, [1] = 1.0}\nfor i = 2, %s-1 do a[%s] = math.fmod(a[%s] + a[%s], 1000003) end\nprint(a[%s])\n' "$n" "$ix" "$i1" "$i2" "$last" >"$name.lua"
        else
            printf 'for(i=0; i<%s; i=i+1){ a[%s] = i; b[%s] = i*2; }\nfor(i=0; i<%s; i=i+1){ s = s + a[%s]*b[%s]; }\n' "$n" "$ix" "$ix" "$n" "$ix" "$ix" >"$name.SEQ"
            printf 'a, b = {}, {}\nfor i in range(%s):\n    a[%s] = float(i)\n    b[%s] = i*2.0\ns = 0.0\nfor i in range(%s):\n    s = s + a[%s]*b[%s]\nprint(s)\n' "$n" "$ix" "$ix" "$n" "$ix" "$ix" >"$name.py"
            printf 'local a, b, s = {}, {}, 0.0\nfor i = 0, %s-1 do a[%s] = i; b[%s] = i*2 end\nfor i = 0, %s-1 do s = s + a[%s]*b[%s] end\nprint(s)\n' "$n" "$ix" "$ix" "$n" "$ix" "$ix" >"$name.lua"
        fi ;;
    minus)
        printf 'for(i=0; i<%s; i=i+1){ s = s + EXP(-i*1E-5); }\n' "$n" >"$name.SEQ"
        printf 'import math\ns = 0.0\nfor i in range(%s):\n    s = s + math.exp(-i*1E-5)\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do s = s + math.exp(-i*1E-5) end\nprint(s)\n' "$n" >"$name.lua" ;;
    calls)
        printf 'for(i=0; i<%s; i=i+1){ s = s + SIN(i*1E-3) + COS(i*1E-3) + SQRT(i) + EXP(i*1E-6) + ABS(i-5); }\n' "$n" >"$name.SEQ"
        printf 'import math\ns = 0.0\nfor i in range(%s):\n    s = s + math.sin(i*1E-3) + math.cos(i*1E-3) + math.sqrt(i) + math.exp(i*1E-6) + abs(i-5)\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do s = s + math.sin(i*1E-3) + math.cos(i*1E-3) + math.sqrt(i) + math.exp(i*1E-6) + math.abs(i-5) end\nprint(s)\n' "$n" >"$name.lua" ;;
    form1 | form2)
        printf 'for(i=0; i<%s; i=i+1){ s = s + SIN(i*0.001); }\n' "$n" >"$name.SEQ"
        printf 'import math\ns = 0.0\nfor i in range(%s):\n    s = s + math.sin(i*0.001)\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do s = s + math.sin(i*0.001) end\nprint(s)\n' "$n" >"$name.lua" ;;
    plot)
        printf 'for(i=0; i<%s; i=i+1){ s = s + i; plot(i, s); }\n' "$n" >"$name.SEQ"
        printf 'xs, ys = [], []\ns = 0.0\nfor i in range(%s):\n    s = s + i\n    xs.append(i); ys.append(s)\nprint(s)\n' "$n" >"$name.py"
        printf 'local xs, ys, s = {}, {}, 0.0\nfor i = 0, %s-1 do s = s + i; xs[#xs+1] = i; ys[#ys+1] = s end\nprint(s)\n' "$n" >"$name.lua" ;;
    read)
        # A field of a ten-line file each pass, the file read from its start
        # as read() reads it.
        printf '%s,%s\n' 0 0 1 0.5 2 1 3 1.5 4 2 5 2.5 6 3 7 3.5 8 4 9 4.5 >rd.txt
        printf 'for(i=0; i<%s; i=i+1){ x = read(rd.txt, 2, i%%10); s = s + x*2 + i; }\n' "$n" >"$name.SEQ"
        printf 's = 0.0\nwith open("rd.txt") as f:\n    for i in range(%s):\n        f.seek(0)\n        for k, line in enumerate(f):\n            if k == i %% 10: break\n        x = float(line.split(",")[1])\n        s = s + x*2 + i\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nlocal f = io.open("rd.txt")\nfor i = 0, %s-1 do\n  f:seek("set")\n  local k, line = 0, nil\n  for l in f:lines() do if k == i %% 10 then line = l break end k = k + 1 end\n  local x = tonumber(line:match(",(.*)"))\n  s = s + x*2 + i\nend\nprint(s)\n' "$n" >"$name.lua" ;;
    ln_solv)
        # The same 2x2 system solved every pass: Cramer's rule on exact
        # fractions in python3, on numbers in lua5.4.
        printf 'for(i=0; i<%s; i=i+1){ ln_solv(x,y){ x + y = 3; x - y = 1; } s = s + i*2; }\n' "$n" >"$name.SEQ"
        printf 'from fractions import Fraction as F\ns = 0.0\nfor i in range(%s):\n    a, b, c, d, e, f = F(1), F(1), F(1), F(-1), F(3), F(1)\n    det = a*d - b*c\n    x, y = (e*d - b*f)/det, (a*f - e*c)/det\n    s = s + i*2\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do\n  local a, b, c, d, e, f = 1, 1, 1, -1, 3, 1\n  local det = a*d - b*c\n  local x, y = (e*d - b*f)/det, (a*f - e*c)/det\n  s = s + i*2\nend\nprint(s)\n' "$n" >"$name.lua" ;;
    nroot)
        # nroot() has no peer here (numpy is not among the bench packages):
        # the peers run the rest of the loop, and quenvor-cli is compared with
        # itself from one build to the next.
        printf 'for(i=0; i<%s; i=i+1){ nroot(2, z){ 1; -3; 2; } s = s + i*2; }\n' "$n" >"$name.SEQ"
        printf 's = 0.0\nfor i in range(%s):\n    s = s + i*2\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nfor i = 0, %s-1 do s = s + i*2 end\nprint(s)\n' "$n" >"$name.lua" ;;
    write)
        printf 'for(i=0; i<%s; i=i+1){ s = s + i; write(out.txt, "%%g %%g\n", i, s); }\n' "$n" >"$name.SEQ"
        printf 's = 0.0\nwith open("out.txt", "w") as f:\n    for i in range(%s):\n        s = s + i\n        f.write("%%.8g %%.8g\\n" %% (i, s))\nprint(s)\n' "$n" >"$name.py"
        printf 'local s = 0.0\nlocal f = io.open("out.txt", "w")\nfor i = 0, %s-1 do s = s + i; f:write(string.format("%%.8g %%.8g\\n", i, s)) end\nf:close()\nprint(s)\n' "$n" >"$name.lua" ;;
    esac
}
sets() {
    case $1 in
    form1) echo "--set disp_form=1" ;;
    form2) echo "--set disp_form=2" ;;
    plot) echo "--set grf_cnt=$passes" ;;
    array | fib | dot) if ((passes > 100000)); then echo "--set pn_buf=32"; fi ;;  # room for a[i%100000]
    *) echo "" ;;
    esac
}
q() { echo "$cli --set digit=14 $(sets "$1") --param 's = 0' run $1.SEQ"; }

# The value quenvor-cli stored, python3's and lua5.4's, agreeing to 9
# significant digits (quenvor-cli rounds every intermediate value to 14 digits).
check() {
    local name=$1 v p l
    # shellcheck disable=SC2046
    v=$("$cli" --json --set digit=14 $(sets "$name") --param 's = 0' run "$name.SEQ" |
        "$py" -c 'import json, sys; print([l for l in json.load(sys.stdin)["parameters"] if l.startswith("s = ")][0][4:])')
    p=$("$py" "$name.py")
    l=$("$lua" "$name.lua")
    echo "$name: quenvor-cli $v, python3 $p, lua5.4 $l"
    "$py" - "$v" "$p" "$l" <<'PY' || { echo "$name: the peers disagree" >&2; exit 1; }
import sys
v = [float(x.replace(",", "")) for x in sys.argv[1:]]
ok = all(abs(x - v[0]) <= 1e-9 * max(1.0, abs(v[0])) for x in v)
sys.exit(0 if ok else 1)
PY
}

# COUNT=1: instructions a pass (callgrind, exact) instead of times: a run of
# `passes` passes less a run of one, divided by passes - 1.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>&1
    sed -n 's/^summary: *//p' "$work/cg.out"
}
if [[ ${COUNT:-0} == 1 ]]; then
    command -v valgrind >/dev/null || { echo "missing valgrind" >&2; exit 2; }
    echo "| shape | quenvor-cli | python3 |"
    echo "|---|---:|---:|"
    for name in "${shapes[@]}"; do
        row=()
        for n in 1 "$passes"; do
            write "$name" "$n"
            # shellcheck disable=SC2046
            row+=("$(instructions "$cli" --set digit=14 $(sets "$name") --param 's = 0' run "$name.SEQ")")
            row+=("$(instructions "$py" "$name.py")")
        done
        printf '| %s | %d | %d |\n' "$name" $(((row[2] - row[0]) / (passes - 1))) \
            $(((row[3] - row[1]) / (passes - 1)))
    done
    exit 0
fi

for name in "${shapes[@]}"; do write "$name" "$passes"; done
echo "== results, $passes passes"
for name in "${shapes[@]}"; do check "$name"; done

for name in "${shapes[@]}"; do
    echo "== $name, $passes passes, whole processes"
    hyperfine --warmup 1 --runs "$runs" -N --export-markdown "$name.md" \
        "$(q "$name")" "$py $name.py" "$lua $name.lua" >/dev/null
    cat "$name.md"
done
