#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of the linear solver through quenvor-cli lnsolv, beside
# the same systems in maxima (linsolve) and ginsh (lsolve), n = 2 to 5, with
# symbolic and with integer coefficients (the systems of bench_linsolve).
#   bench/peers_linsolve.sh [build-dir]
set -euo pipefail
source "$(dirname "$0")/peer_common.sh"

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

for kind in symbolic integer; do
  for n in 2 3 4 5; do
    eqs=$(equations "$kind" "$n")
    vars=$(seq -s, -f 'x%g' 1 "$n")
    selection=$(printf '%s;\n' $eqs)
    maxima_eqs=$(printf '%s\n' $eqs | paste -sd, -)
    printf 'lsolve({%s},{%s});\n' "$(printf '%s\n' $eqs | sed 's/=/==/' | paste -sd, -)" "$vars" \
      >"$tmp/$kind$n.ginsh"
    # No shell between hyperfine and the programs: they run for milliseconds.
    # -i: at n = 5 quenvor-cli ends with a reported message (exit status 1)
    hyperfine -N -i --warmup 3 --min-runs 20 --export-json "$tmp/$kind$n.json" \
      -n "quenvor-cli" "'$cli' lnsolv --vars $vars '$selection'" \
      -n "ginsh" "ginsh '$tmp/$kind$n.ginsh'" \
      -n "maxima" "maxima --very-quiet --batch-string='linsolve([$maxima_eqs],[$vars]);'" \
      >/dev/null
    outcome=$({ "$cli" --json lnsolv --vars "$vars" "$selection" || true; } |
      python3 -c 'import json,sys; t=json.load(sys.stdin); print(t["boxes"][0]["text"] if t["boxes"] else "solved")')
    python3 - "$tmp/$kind$n.json" "$kind" "$n" "$outcome" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
base = runs[0]["mean"]
print(f"{sys.argv[2]} n={sys.argv[3]} (quenvor-cli: {sys.argv[4]})")
for r in runs:
    print(f'  {r["command"]:<12} {r["mean"] * 1000:9.2f} ms  +- {r["stddev"] * 1000:6.2f}'
          f'   x{r["mean"] / base:7.1f}')
PY
  done
done
