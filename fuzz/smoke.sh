#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz/smoke.sh [SECONDS]: builds every fuzz target and runs each on its seed
# corpus for SECONDS (30 by default), side by side. Fails on any crash, hang,
# leak or sanitizer report, and prints that target's log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DQV_ENGINE_ONLY=ON -DQV_FUZZ=ON \
  -DQV_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(sed -n 's/^qv_fuzz_target(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
ninja -C "$build" $(for t in $targets; do printf 'fuzz/fuzz_%s ' "$t"; done) >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for t in $targets; do
  mkdir -p "$work/$t"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/$t" "fuzz/corpus/$t" \
    >"$work/$t.log" 2>&1 &
  pids+=("$!:$t")
done
failed=0
for p in "${pids[@]}"; do
  if wait "${p%%:*}"; then
    t=${p#*:}
    printf 'fuzz %-12s %s executions, no failure\n' "$t" \
      "$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")"
  else
    t=${p#*:}
    echo "fuzz $t FAILED:"; tail -n 60 "$work/$t.log"; failed=1
  fi
done
exit "$failed"
