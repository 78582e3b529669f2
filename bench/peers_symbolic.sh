#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of the symbolic engine through quenvor-cli, beside the
# same expansion in ginsh (GiNaC) and maxima, with ratios to quenvor-cli.
#   bench/peers_symbolic.sh [build-dir]
set -euo pipefail
source "$(dirname "$0")/peer_common.sh"

expr='(a+b+c+d+e)*(a-b+c-d+e)*(x+y+z)'
equations='x/(a+b) = y/c+1;
2*x+3*y-z = a*(b+c);
(x+y)*(x-y) = a*b;
x/a+y/b = 1;
a*(x+1) = b*(y-2);
(x+2*y)/(a-1) = z;
x*(a+b+c)-y = (a-b)*z;
(x-a)*(y-b) = c;
z/(x+1) = a;
3*x-2/(a+b) = y/2;'

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'expand(%s);\n' "$expr" >"$tmp/expand.ginsh"

# No shell between hyperfine and the programs: they run for a few
# milliseconds only, which a shell's start-up would blur.
one_line=$(printf '%s' "$equations" | tr '\n' ' ')
hyperfine -N --warmup 5 --min-runs 50 --export-json "$tmp/expand.json" \
  -n quenvor-cli "'$cli' expand '$expr'" \
  -n ginsh "ginsh '$tmp/expand.ginsh'" \
  -n maxima "maxima --very-quiet --batch-string='expand($expr);'"

hyperfine -N --warmup 5 --min-runs 50 --export-json "$tmp/forming.json" \
  -n "quenvor-cli forming" "'$cli' forming --vars x,y,z '$one_line'"

python3 - "$tmp/expand.json" "$tmp/forming.json" <<'PY'
import json, sys
for path in sys.argv[1:]:
    runs = json.load(open(path))["results"]
    base = runs[0]["mean"]
    for r in runs:
        print(f'{r["command"]:<22} {r["mean"] * 1000:9.2f} ms  +- {r["stddev"] * 1000:6.2f}'
              f'   x{r["mean"] / base:7.1f} of {runs[0]["command"]}')
PY
