# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the peer comparisons: finds quenvor-cli in the build directory given
# as $1 (default build) and checks that the peers are installed.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
cli="$build/src/app/quenvor-cli"
[[ -x "$cli" ]] || { echo "build quenvor-cli first: ninja -C $build quenvor-cli" >&2; exit 1; }
for tool in hyperfine ginsh gp maxima python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: scripts/install-deps.sh --bench" >&2; exit 1; }
done
