#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Quenvor needs, only those that are missing.
#   scripts/install-deps.sh          build, run and test
#   scripts/install-deps.sh --bench  also the programs the benchmarks compare with
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgmp-dev  # exact integers of the symbolic engine (GMP's C++ interface)
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  libreadline-dev  # quenvor-cli's interactive session loads libreadline8
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libqt6svg6
  fonts-noto-cjk xvfb x11-apps imagemagick
  clang libclang-rt-14-dev
  python3 python3-sympy
  qt6-translations-l10n
  poppler-utils  # pdftotext: the print test reads its PDF back
  desktop-file-utils appstream man-db dpkg-dev file librsvg2-bin shared-mime-info lintian
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(bc python3 hyperfine ginac-tools maxima pari-gp lua5.4)  # ginac-tools carries ginsh
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
