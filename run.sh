#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Quenvor and starts its window; arguments go to
# the program (./run.sh FILE.SEQ).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build quenvor
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: no display to open the window on (DISPLAY is not set)." >&2
  echo "        Start an X server first, e.g.: Xvfb :99 & DISPLAY=:99 ./run.sh" >&2
  exit 1
fi
exec build/src/app/quenvor "$@"
