#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Quenvor and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)

# The engine tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -G Ninja -DQV_ENGINE_ONLY=ON -DQV_SANITIZE=address,undefined \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")

# Run control and the plot buffers once more under ThreadSanitizer: the worker
# and the window's thread share the run flags and the plot points.
cmake -S . -B build-tsan -G Ninja -DQV_ENGINE_ONLY=ON -DQV_SANITIZE=thread \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C build-tsan -j "$jobs" run_control_tests graph_tests
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -L 'run_control_tests|graph_tests')

# Each fuzz target for a short while on its seed corpus.
fuzz/smoke.sh 30

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j "$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

# The installed tree and the .deb made from the build above.
scripts/check-install.sh build
