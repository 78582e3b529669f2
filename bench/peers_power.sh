#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of expand on (x+y+z+1) written out as a product of k
# factors, beside ginsh (GiNaC), gp (PARI), maxima and sympy given the same
# product, and ginsh expanding it factor by factor as quenvor-cli does. Every
# result is checked first: its number of terms, C(k+3, 3), and for quenvor-cli
# every coefficient, an exact integer, against the multinomial coefficients of
# (x+y+z+1)**k. maxima, sympy and ginsh stepwise are left out from k = 40 on
# (seconds per run). Ends with the fitted
# growth exponent of each program's time in the number of terms. "quenvor-cli
# net" is quenvor-cli's time less that of `quenvor-cli expand a`, its start-up.
#   bench/peers_power.sh [build-dir] [k ...]
set -euo pipefail
source "$(dirname "$0")/peer_common.sh"
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(5 10 15 20 25 30 35 38 50 65 81)
sympy_python=/usr/bin/python3  # Debian's interpreter, the one with sympy

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/power.py" <<'PY'
import sys
from sympy import expand, symbols
x, y, z = symbols("x y z")
print(len(expand(eval(sys.argv[1])).args))
PY

# quenvor-cli's seq against the multinomial expansion: every term written
# once, its coefficient an exact integer.
cat >"$tmp/check.py" <<'PY'
import re, sys
from math import factorial
k, seq = int(sys.argv[1]), open(sys.argv[2]).read().strip()
seen = {}
for t in re.findall(r"[+-][^+-]+", seq):
    coef, powers = 1, {"x": 0, "y": 0, "z": 0}
    for f in t[1:].split("*"):
        if f in powers:
            powers[f] += 1
        elif f.isdigit():
            coef *= int(f)
        else:
            sys.exit(print(f"not an integer coefficient: {t[:60]}"))
    key = (powers["x"], powers["y"], powers["z"])
    if key in seen or t[0] == "-":
        sys.exit(print(f"term twice or negative: {t[:60]}"))
    a, b, c = key
    want = factorial(k) // (factorial(a) * factorial(b) * factorial(c) * factorial(k - a - b - c))
    if coef != want:
        sys.exit(print(f"coefficient of x^{a} y^{b} z^{c}: {coef}, not {want}"))
    seen[key] = coef
print(len(seen))
PY

# gp expands as it reads; the monomials of its nested polynomial are counted.
cat >"$tmp/count.gp" <<'GP'
cnt(p) = if(type(p) != "t_POL", p != 0, sum(i = 0, poldegree(p), cnt(polcoeff(p, i, variable(p)))));
GP

printf '%-4s %7s  %-16s %12s %10s %8s\n' k terms program "median ms" "+- ms" ratio
for k in "${sizes[@]}"; do
  expr=$(printf '(x+y+z+1)%.0s*' $(seq "$k"))
  expr=${expr%\*}
  terms=$(( (k + 1) * (k + 2) * (k + 3) / 6 ))
  qv=("$cli" expand "$expr")
  printf 'a=expand(%s):\nnops(a);\n' "$expr" >"$tmp/power$k.ginsh"
  { echo 'a=x+y+z+1:'
    for ((i = 1; i < k; ++i)); do echo 'a=expand(a*(x+y+z+1)):'; done
    echo 'nops(a);'; } >"$tmp/steps$k.ginsh"
  maxima_cmd="a:expand($expr)\$length(a);"
  { cat "$tmp/count.gp"; echo "a = $expr;"; echo 'print(cnt(a));'; echo 'quit();'; } >"$tmp/power$k.gp"
  slow=$(( k < 40 ))  # maxima, sympy and ginsh stepwise take seconds from here on

  "${qv[@]}" >"$tmp/seq" || { echo "quenvor-cli failed at k=$k" >&2; exit 1; }
  got=(
    "$(python3 "$tmp/check.py" "$k" "$tmp/seq")"
    "$(ginsh "$tmp/power$k.ginsh")"
    "$(gp -q -s 1G "$tmp/power$k.gp")"
  )
  if (( slow )); then
    got+=("$(ginsh "$tmp/steps$k.ginsh")"
          "$(maxima --very-quiet --batch-string="$maxima_cmd" | tail -1 | tr -d ' ')"
          "$("$sympy_python" "$tmp/power.py" "$expr")")
  fi
  for g in "${got[@]}"; do
    [[ "$g" == "$terms" ]] || { echo "k=$k: a result has $g terms, not $terms" >&2; exit 1; }
  done

  # small jobs are within the noise of a shared machine: many runs, medians
  runs=40
  (( k >= 20 )) && runs=10
  (( k >= 30 )) && runs=3
  peers=(-n ginsh "ginsh '$tmp/power$k.ginsh'"
         -n gp "gp -q -s 1G '$tmp/power$k.gp'")
  if (( slow )); then
    peers+=(-n "ginsh stepwise" "ginsh '$tmp/steps$k.ginsh'"
            -n maxima "maxima --very-quiet '--batch-string=$maxima_cmd'"
            -n sympy "$sympy_python '$tmp/power.py' '$expr'")
  fi
  hyperfine -N --warmup 1 --min-runs "$runs" --export-json "$tmp/power$k.json" \
    -n quenvor-cli "'$cli' expand '$expr'" \
    -n "quenvor-cli start" "'$cli' expand a" \
    "${peers[@]}" >/dev/null
  python3 - "$tmp/power$k.json" "$k" "$terms" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
base = runs[0]["median"]
for r in runs:
    print(f'{sys.argv[2]:<4} {sys.argv[3]:>7}  {r["command"]:<16} {r["median"] * 1000:12.2f}'
          f' {r["stddev"] * 1000:10.2f} {r["median"] / base:8.2f}')
# quenvor-cli less its start-up (the same command on a lone name), and each
# program's time as a multiple of that
net = base - runs[1]["median"]
print(f'{sys.argv[2]:<4} {sys.argv[3]:>7}  {"quenvor-cli net":<16} {net * 1000:12.2f}'
      f' {"":>10} ' + " ".join(f'{r["command"]}={r["median"] / net:.1f}' for r in runs[2:]))
PY
done

# time ~ terms^alpha, least squares in log-log over the sizes from 800 terms on
python3 - "$tmp" "${sizes[@]}" <<'PY'
import json, math, sys
tmp, sizes = sys.argv[1], [int(k) for k in sys.argv[2:]]
series = {}
for k in sizes:
    terms = (k + 1) * (k + 2) * (k + 3) // 6
    runs = json.load(open(f"{tmp}/power{k}.json"))["results"]
    if terms < 800:
        continue
    for r in runs:
        series.setdefault(r["command"], []).append((math.log(terms), math.log(r["median"])))
    net = runs[0]["median"] - runs[1]["median"]
    if net > 0:
        series.setdefault("quenvor-cli net", []).append((math.log(terms), math.log(net)))
print("growth exponent (time ~ terms^alpha, sizes of 800 terms and more):")
for name, pts in series.items():
    if len(pts) < 2:
        continue
    mx = sum(p[0] for p in pts) / len(pts)
    my = sum(p[1] for p in pts) / len(pts)
    alpha = sum((p[0] - mx) * (p[1] - my) for p in pts) / sum((p[0] - mx) ** 2 for p in pts)
    print(f"  {name:<16} alpha = {alpha:.2f}")
PY
