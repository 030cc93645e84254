#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
# Real frames render without a display through SDL's offscreen driver and Mesa's software GL.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
ctest --test-dir build --output-on-failure -j "$(nproc)"
