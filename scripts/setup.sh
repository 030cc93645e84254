#!/usr/bin/env bash
# Installs what Dimroll needs to build, test and run on Debian 12, then configures and builds it.
# Usage: scripts/setup.sh [build-dir]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}

PACKAGES=(build-essential cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          libglm-dev nlohmann-json3-dev libstb-dev
          libsdl2-dev libgles-dev libegl-dev libgl1 libglx-mesa0 libgl1-mesa-dri
          fonts-dejavu-core)

scripts/install-packages.sh "${PACKAGES[@]}"

# Release, as a player builds it: the optimiser at -O3 warns of things a -O2 build never sees.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIMROLL_WERROR=ON
cmake --build "$BUILD_DIR" -j "$(nproc)"
