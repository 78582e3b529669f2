#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up of quenvor-cli as whole processes, beside python3 and ginsh doing
# next to nothing, and its instruction counts (callgrind) for three small jobs.
#   bench/peers_startup.sh [build-dir] [older-build-dir]
# With an older build, its quenvor-cli runs in the same hyperfine run and is
# counted too, for a before/after on one machine at one time.
set -euo pipefail
source "$(dirname "$0")/peer_common.sh"
old_cli=""
clis=("$cli")
if [[ -n ${2:-} ]]; then
  old_cli="$2/src/app/quenvor-cli"
  [[ -x $old_cli ]] || { echo "no quenvor-cli in $2" >&2; exit 1; }
  clis+=("$old_cli")
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 's = 1;\n' >"$tmp/one.SEQ"
printf 'expand(a);\n' >"$tmp/a.ginsh"

# Each program does its small job right before it is timed.
check() {
  local want=$1 got
  shift
  got=$("$@" 2>&1) || { echo "'$*' failed: $got" >&2; exit 1; }
  [[ $got == "$want" ]] || { echo "'$*' printed '$got', not '$want'" >&2; exit 1; }
}
for c in "${clis[@]}"; do
  check 1.0000E0 "$c" calc 1
  check a "$c" expand a
done
check a ginsh "$tmp/a.ginsh"
check "" /usr/bin/python3 -c pass

# The interactive session's readline, if it were linked: loaded into every
# start (LD_PRELOAD maps and relocates it and libtinfo as a link would). Both
# runs go through env, so they differ by the library alone.
readline=$(ldconfig -p | sed -n 's/^\s*libreadline\.so\.8 .*=> //p' | head -n 1)

# No shell in between: the programs run for a few milliseconds.
runs=(-n "quenvor-cli calc 1" "'$cli' calc 1"
  -n "quenvor-cli run (one line)" "'$cli' run '$tmp/one.SEQ'"
  -n "quenvor-cli expand a" "'$cli' expand a")
if [[ -n $old_cli ]]; then
  runs+=(-n "older quenvor-cli calc 1" "'$old_cli' calc 1"
    -n "older quenvor-cli run" "'$old_cli' run '$tmp/one.SEQ'")
fi
if [[ -n $readline ]]; then
  runs+=(-n "env quenvor-cli calc 1" "env '$cli' calc 1"
    -n "env, readline loaded: calc 1" "env LD_PRELOAD=$readline '$cli' calc 1")
fi
runs+=(-n "python3 -c pass" "/usr/bin/python3 -c pass"
  -n "ginsh expand(a)" "ginsh '$tmp/a.ginsh'")
hyperfine -N --warmup 10 --min-runs 40 --export-json "$tmp/startup.json" "${runs[@]}"

python3 - "$tmp/startup.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
base = runs[0]["median"]
print(f"{'command':28} {'mean':>8} {'sd':>6} {'median':>7} {'min':>6}  median / quenvor-cli calc 1")
for r in runs:
    ms = lambda k: r[k] * 1e3
    print(f"{r['command']:28} {ms('mean'):8.2f} {ms('stddev'):6.2f} {ms('median'):7.2f} "
          f"{ms('min'):6.2f}  {r['median'] / base:5.2f}")
PY

# Instructions, exact and repeatable where the timings are not.
if command -v valgrind >/dev/null; then
  for c in "${clis[@]}"; do
    for job in "calc 1" "run $tmp/one.SEQ" "expand a"; do
      # shellcheck disable=SC2086
      n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$c" $job 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p')
      printf '%-40s %-22s %12s instructions\n' "$c" "${job/$tmp\//}" "$n"
    done
  done
  if [[ -n $readline ]]; then
    n=$(LD_PRELOAD=$readline valgrind --tool=callgrind --callgrind-out-file=/dev/null "$cli" calc 1 \
      2>&1 >/dev/null | sed -n 's/.*Collected : //p')
    printf '%-40s %-22s %12s instructions\n' "$cli" "calc 1, readline loaded" "$n"
  fi
fi
