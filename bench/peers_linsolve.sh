#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of the linear solver through quenvor-cli lnsolv, beside
# the same systems in maxima (linsolve) and ginsh (lsolve), n = 2 to 8, with
# symbolic and with integer coefficients (the systems of bench_linsolve).
# Every program's solution is checked first: at random integers for the
# symbols it must equal the exact solution that python3 computes by
# elimination over fractions.
#   bench/peers_linsolve.sh [build-dir] [n ...]
set -euo pipefail
source "$(dirname "$0")/peer_common.sh"
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(2 3 4 5 6 7 8)
# ginsh's lsolve of the symbolic 6 x 6 did not end within 280 s, maxima's
# linsolve of the symbolic 7 x 7 not within 250 s: not run
ginsh_slow_n=6
maxima_slow_n=7

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# kind n -> the equations, one per line, as "lhs=rhs"
equations() {
  python3 - "$1" "$2" <<'PY'
import sys
kind, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    terms = []
    for j in range(n):
        c = f"a{i+1}{j+1}" if kind == "symbolic" else str((7*i + 3*j + i*i*j) % 9 + 1)
        terms.append(f"{c}*x{j+1}")
    rhs = f"b{i+1}" if kind == "symbolic" else str(i + 1)
    print("+".join(terms) + "=" + rhs)
PY
}

# Compares the three solutions with the exact one. Reads the symbols' values
# (name=value, one per line) from $1, the equations from $2, quenvor-cli's
# lines from $3, ginsh's and maxima's printed values from $4 and $5; $6 and
# $7 are "skip" for a peer that was not run.
cat >"$tmp/check.py" <<'PY'
import re, sys
from fractions import Fraction
values = dict(l.split("=") for l in open(sys.argv[1]).read().split())
values = {k: Fraction(v) for k, v in values.items()}
eqs = open(sys.argv[2]).read().split()
n = len(eqs)
def value(seq):
    total = Fraction(0)
    for t in re.findall(r"[+-]?[^+-]+", seq):
        v = Fraction(-1 if t[0] == "-" else 1)
        for f in t.lstrip("+-").split("*"):
            v *= values[f] if f in values else Fraction(f)
        total += v
    return total
a = [[Fraction(0)] * n for _ in range(n)]
b = [Fraction(0)] * n
for i, eq in enumerate(eqs):
    lhs, rhs = eq.split("=")
    b[i] = value(rhs)
    for t in lhs.split("+"):
        c, x = t.rsplit("*", 1)
        a[i][int(x[1:]) - 1] = value(c)
m = [row[:] + [b[i]] for i, row in enumerate(a)]
for c in range(n):
    p = next(r for r in range(c, n) if m[r][c] != 0)
    m[c], m[p] = m[p], m[c]
    for r in range(n):
        if r != c and m[r][c] != 0:
            f = m[r][c] / m[c][c]
            m[r] = [x - f * y for x, y in zip(m[r], m[c])]
want = {f"x{c+1}": m[c][n] / m[c][c] for c in range(n)}
lines = open(sys.argv[3]).read().split("\n")
qv = {lines[i].split()[0]: value(lines[i + 1]) / value(lines[i + 3])
      for i in range(0, len(lines) - 4, 5) if lines[i].endswith("  =")}
gi = {k: Fraction(v) for k, v in re.findall(r"(x\d+)==(-?\d+(?:/\d+)?)", open(sys.argv[4]).read())}
mx_lines = open(sys.argv[5]).read().strip().splitlines()
mx = re.findall(r"-?\d+(?:/\d+)?", mx_lines[-1] if mx_lines else "")
mx = {f"x{i+1}": Fraction(v) for i, v in enumerate(mx)}
peers = [("quenvor-cli", qv, "run"), ("ginsh", gi, sys.argv[6]), ("maxima", mx, sys.argv[7])]
bad = [name for name, got, run in peers if run == "run" and got != want]
print(("checked" if not bad else "WRONG: " + ", ".join(bad))
      + "".join(f", {name} not run" for name, _, run in peers if run == "skip"))
PY

for kind in symbolic integer; do
  for n in "${sizes[@]}"; do
    equations "$kind" "$n" >"$tmp/eqs"
    mapfile -t eqs <"$tmp/eqs"
    vars=$(seq -s, -f 'x%g' 1 "$n")
    selection=$(printf '%s;\n' "${eqs[@]}")
    maxima_eqs=$(printf '%s\n' "${eqs[@]}" | paste -sd, -)
    ginsh_eqs=$(printf '%s\n' "${eqs[@]}" | sed 's/=/==/' | paste -sd, -)
    printf 'lsolve({%s},{%s});\n' "$ginsh_eqs" "$vars" >"$tmp/$kind$n.ginsh"

    # The check: random integers for the symbols, substituted by each peer.
    python3 - "$n" "$kind" >"$tmp/values" <<'PY'
import random, sys
from fractions import Fraction
n, kind = int(sys.argv[1]), sys.argv[2]
def regular(a):
    m = [[Fraction(x) for x in row] for row in a]
    for c in range(n):
        p = next((r for r in range(c, n) if m[r][c] != 0), None)
        if p is None:
            return False
        m[c], m[p] = m[p], m[c]
        for r in range(c + 1, n):
            f = m[r][c] / m[c][c]
            m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    return True
if kind == "symbolic":
    # a singular draw has no solution to compare: drawn again
    while not regular(a := [[random.randint(-9, 9) or 1 for _ in range(n)] for _ in range(n)]):
        pass
    for i in range(n):
        for j in range(n):
            print(f"a{i+1}{j+1}={a[i][j]}")
        print(f"b{i+1}={random.randint(-9, 9)}")
PY
    ginsh_subs=$(sed 's/=/==/' "$tmp/values" | paste -sd, -)
    maxima_subs=$(paste -sd, "$tmp/values")
    if [[ $kind == symbolic ]]; then
      printf 's=lsolve({%s},{%s}):\nsubs(s,{%s});\n' "$ginsh_eqs" "$vars" "$ginsh_subs" \
        >"$tmp/check.ginsh"
      maxima_check="display2d:false\$linel:10000\$s:linsolve([$maxima_eqs],[$vars])\$print(subst([$maxima_subs],map(rhs,s)))\$"
    else
      cp "$tmp/$kind$n.ginsh" "$tmp/check.ginsh"
      maxima_check="display2d:false\$linel:10000\$print(map(rhs,linsolve([$maxima_eqs],[$vars])))\$"
    fi
    slow=run
    [[ $kind == symbolic && $n -ge $ginsh_slow_n ]] && slow=skip
    maxima_slow=run
    [[ $kind == symbolic && $n -ge $maxima_slow_n ]] && maxima_slow=skip
    "$cli" lnsolv --vars "$vars" "$selection" >"$tmp/qv.out"
    : >"$tmp/ginsh.out"
    [[ $slow == run ]] && ginsh "$tmp/check.ginsh" >"$tmp/ginsh.out"
    : >"$tmp/maxima.out"
    [[ $maxima_slow == run ]] && maxima --very-quiet --batch-string="$maxima_check" >"$tmp/maxima.out"
    outcome=$(python3 "$tmp/check.py" "$tmp/values" "$tmp/eqs" "$tmp/qv.out" "$tmp/ginsh.out" \
      "$tmp/maxima.out" "$slow" "$maxima_slow")

    ginsh_runs=(--min-runs 20)
    runs=(--min-runs 20)
    [[ $kind == symbolic && $n -ge 5 ]] && runs=(--min-runs 5)
    [[ $kind == symbolic && $n -ge 7 ]] && runs=(--runs 3)
    [[ $kind == symbolic && $n -eq 5 ]] && ginsh_runs=(--min-runs 3)
    peers=(-n "quenvor-cli" "'$cli' lnsolv --vars $vars '$selection'")
    [[ $maxima_slow == run ]] && peers+=(-n "maxima"
      "maxima --very-quiet --batch-string='linsolve([$maxima_eqs],[$vars]);'")
    # No shell between hyperfine and the programs: they run for milliseconds.
    hyperfine -N --warmup 1 "${runs[@]}" --export-json "$tmp/qvmx.json" "${peers[@]}" >/dev/null
    echo '{"results": []}' >"$tmp/ginsh.json"
    [[ $slow == run ]] && hyperfine -N "${ginsh_runs[@]}" --export-json "$tmp/ginsh.json" \
      -n "ginsh" "ginsh '$tmp/$kind$n.ginsh'" >/dev/null
    python3 - "$tmp/qvmx.json" "$tmp/ginsh.json" "$kind" "$n" "$outcome" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"] + json.load(open(sys.argv[2]))["results"]
base = runs[0]["mean"]
print(f"{sys.argv[3]} n={sys.argv[4]} (solutions {sys.argv[5]})")
for r in runs:
    print(f'  {r["command"]:<12} {r["mean"] * 1000:10.2f} ms  +- {r["stddev"] * 1000:7.2f}'
          f'   x{r["mean"] / base:7.1f}')
PY
  done
done
