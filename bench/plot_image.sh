#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/plot_image.sh [BUILD]: quenvor-cli --plot-image of growing data files
# and of narrow and extreme manual axis ranges; prints the wall time, the
# largest resident set and the size of the file written, per case.
# POINTS="1 1000 100000 1000000" gives the sizes drawn.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
read -r -a sizes <<<"${POINTS:-1 1000 100000 1000000}"
cli="$build/src/app/quenvor-cli"
[[ -x "$cli" ]] || { echo "build quenvor-cli first: ninja -C $build quenvor-cli quenvor-plot" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A data file of n points of one kind (a sine over a growing x).
data() {
  python3 -c "
import math, sys
n = int(sys.argv[1])
print('x,y')
for i in range(n):
    print(f'{i},{math.sin(i / 50):.6g}')" "$1" >"$work/d$1.csv"
}

# case NAME DATA OUT [ARGS...]: one drawing, killed after 60 s.
case_() {
  local name=$1 file=$2 out=$3
  shift 3
  /usr/bin/time -o "$work/time" -f '%e %M' timeout -s KILL 60 "$cli" --data "$file" "$@" \
    --plot-image "$work/$out" calc 0 >/dev/null 2>&1 || true
  local size=- secs kb
  [[ -f "$work/$out" ]] && size=$(stat -c %s "$work/$out")
  read -r secs kb < <(tail -1 "$work/time")
  printf '%-40s %8s s %8.1f MB %12s bytes\n' "$name" "$secs" "$(echo "$kb / 1024" | bc -l)" "$size"
  rm -f "$work/$out"
}

for n in "${sizes[@]}" 10000; do data "$n"; done
# The same points from a run of plot() statements.
# run_case NAME N OUT [X]: X is the x of the points (i: ascending).
run_case() {
  local name=$1 n=$2 out=$3 x=${4:-i}
  printf 'for(i = 0; i < %d; i = i + 1){\r\n    plot(%s, SIN(i/50));\r\n}\r\n' "$n" "$x" >"$work/p.SEQ"
  /usr/bin/time -o "$work/time" -f '%e %M' timeout -s KILL 60 "$cli" --set digit=14 --set grf_cnt="$((n > 100 ? n : 100))" \
    --plot-image "$work/$out" run "$work/p.SEQ" >/dev/null 2>&1 || true
  local size=- secs kb
  [[ -f "$work/$out" ]] && size=$(stat -c %s "$work/$out")
  read -r secs kb < <(tail -1 "$work/time")
  printf '%-40s %8s s %8.1f MB %12s bytes\n' "$name" "$secs" "$(echo "$kb / 1024" | bc -l)" "$size"
  rm -f "$work/$out"
}
printf '%-40s %10s %11s %18s\n' case time "max RSS" file
for n in "${sizes[@]}"; do
  run_case "run, png, $n points" "$n" g.png
  run_case "run, svg, $n points" "$n" g.svg
done
# The points in no order of x: the drawing sorts them.
n=${sizes[-1]}
run_case "run, png, $n points, x unsorted" "$n" g.png 'SIN(i)*100'
run_case "run, svg, $n points, x unsorted" "$n" g.svg 'SIN(i)*100'

for n in "${sizes[@]}"; do
  case_ "png, $n points" "$work/d$n.csv" g.png
  case_ "svg, $n points" "$work/d$n.csv" g.svg
done
for axis in y1=lin,1E-15,2E-15 y1=lin,0,1E-15 y1=lin,1E-300,2E-300 x=lin,1E-13,2E-13 \
            y1=lin,-1E308,1E308 y1=log,1E-300,1E300 x=lin,1,1.00000000000001; do
  case_ "png, --axis $axis" "$work/d10000.csv" g.png --axis "$axis"
done
