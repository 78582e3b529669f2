#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The same for() loop in quenvor-cli, bc -l and python3, timed as whole
# processes, and the peak memory of quenvor-cli as the loop grows.
#   bench/peers.sh [build-dir]      (scripts/install-deps.sh --bench installs the peers)
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${1:-build}/src/app/quenvor-cli"
[[ -x "$cli" ]] || { echo "build quenvor-cli first (ninja -C build)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

loop() {  # loop N: the loop of N passes in each language
    printf 'for(i=0; i<%s; i=i+1){ s = s + SIN(i*0.001); }\n' "$1" >"$work/loop$1.SEQ"
    printf 's=0\nfor(i=0; i<%s; i=i+1){ s = s + s(i*0.001); }\ns\n' "$1" >"$work/loop$1.bc"
    printf 'import math\ns = 0.0\nfor i in range(%s):\n    s = s + math.sin(i*0.001)\nprint(s)\n' \
        "$1" >"$work/loop$1.py"
}
loop 100000
loop 10000
loop 1000000

# With the default settings (5 digits shown and stored) and with 14 digits,
# which keeps the sum as closely as the peers keep it.
q5="$cli --param 's = 0' run $work/loop100000.SEQ"
q14="$cli --set digit=14 --param 's = 0' run $work/loop100000.SEQ"
echo "== 100,000 passes, whole processes"
hyperfine --warmup 1 --runs 5 -N --export-markdown "$work/times.md" \
    "$q5" "$q14" "bc -l $work/loop100000.bc" "/usr/bin/python3 $work/loop100000.py"
cat "$work/times.md"

echo "== results"
$cli --json --set digit=14 --param 's = 0' run "$work/loop100000.SEQ" | grep '"s = '
bc -l "$work/loop100000.bc"
/usr/bin/python3 "$work/loop100000.py"

echo "== peak memory of quenvor-cli (maximum resident set, KiB)"
for n in 10000 1000000; do
    /usr/bin/time -f "$n passes: %M KiB, %e s" \
        "$cli" --set digit=14 --param 's = 0' run "$work/loop$n.SEQ" >/dev/null
done
