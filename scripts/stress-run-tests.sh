#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the run-control tests and the window's run tests many times over while
# every core is kept busy, so that a test racing the worker shows up:
#   scripts/stress-run-tests.sh [--tsan] [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build (built first if needed), RUNS to 200. With
# --tsan only the run-control tests run, built under ThreadSanitizer in
# build-tsan. JOBS bounds the build's jobs (default: the cores). Prints the
# tests, their runs, the failures and the time.
set -euo pipefail
cd "$(dirname "$0")/.."

tsan=0
if [[ ${1:-} == --tsan ]]; then
  tsan=1
  shift
fi
runs=${2:-200}
cores=$(nproc)
jobs=${JOBS:-$cores}

if [[ $tsan -eq 1 ]]; then
  build=${1:-build-tsan}
  cmake -S . -B "$build" -G Ninja -DQV_ENGINE_ONLY=ON -DQV_SANITIZE=thread \
    -DCMAKE_BUILD_TYPE=Debug >/dev/null
  ninja -C "$build" -j "$jobs" run_control_tests
  select=(-L '^run_control_tests$')
  export TSAN_OPTIONS=halt_on_error=1
else
  build=${1:-build}
  [[ -f $build/build.ninja ]] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  ninja -C "$build" -j "$jobs" run_control_tests ui_run_test ui_seq_editor_test ui_out_data_test \
    ui_file_commands_test ui_symbolic_test ui_daily_use_test
  # The engine's run control on its worker, and the window tests that pause,
  # step or cancel a run.
  select=(-R '^(RunCommands|PausedRuns|RunThreads|PlotLock)\.|^ui_(run|seq_editor|out_data|file_commands|symbolic|daily_use)_test$')
fi
export QT_QPA_PLATFORM=offscreen

# One busy process per core. Each ends by itself after an hour at the latest,
# and all of them when this script ends.
load=()
stop_load() {
  for pid in "${load[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${load[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  load=()
}
trap stop_load EXIT
for ((i = 0; i < cores; ++i)); do
  timeout 3600 sh -c 'while :; do :; done' &
  load+=($!)
done

tests=$(cd "$build" && ctest -N "${select[@]}" | sed -n 's/^Total Tests: //p')
log=$(mktemp)
start=$(date +%s)
set +e
(cd "$build" && ctest --repeat until-fail:"$runs" -j "$cores" "${select[@]}" --output-on-failure) \
  >"$log" 2>&1
status=$?
set -e
seconds=$(($(date +%s) - start))
stop_load

failed=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of .*/\1/p' "$log")
grep -E '\*\*\*Failed|Timeout|Exception' "$log" || true
grep -E 'tests passed|Total Test time' "$log" || true
rm -f "$log"
echo "stress: $tests tests, each up to $runs runs beside $cores busy processes:" \
  "${failed:-?} failed; $seconds s"
exit "$status"
