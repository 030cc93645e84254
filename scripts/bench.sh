#!/usr/bin/env bash
# Sets everything up, builds, and runs the speed benchmarks:
#   headless_bench  one headless frame of the game scene at rest, on 62, 150 and 2,000 pieces;
#   overhead_bench  the game on a 150-block slab against an empty window with the same GL context
#                   (frame time, time to the first presented frame, peak memory), under a virtual
#                   X display of 600 x 1300, as a phone-sized window would be drawn.
# Extra arguments go to both (Google Benchmark's own, e.g. --benchmark_format=json).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if ! command -v xvfb-run > /dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq xvfb xauth
fi
build/tools/bench/headless_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
# The X server's own driver, not SDL's offscreen one: windows are presented as on a desktop.
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 600x1300x24" build/tools/bench/overhead_bench "$@"
