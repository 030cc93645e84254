#!/usr/bin/env bash
# Sets everything up, builds, and runs the speed benchmarks:
#   headless_bench      one headless frame of the game scene at rest, on 62, 150 and 2,000 pieces;
#   overhead_bench      the game on a 150-block slab against an empty window with the same GL context
#                       (frame time, time to the first presented frame, peak memory), under a virtual
#                       X display of 600 x 1300, as a phone-sized window would be drawn;
#   side_by_side_bench  the game, the empty window and a general engine (Debian's godot3 on the peer
#                       project beside the checkout) drawing 150 shadowed cubes at 540 x 1170, as
#                       shipped and with fair settings, on every core and pinned to four (a few
#                       minutes; see ARCHITECTURE.md, "Speed figures").
# Extra arguments go to the first two (Google Benchmark's own, e.g. --benchmark_format=json);
# DIMROLL_SIDE_BY_SIDE_ARGS to the third (e.g. "--rounds 5 --cores 4-7").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
UPDATED=""
apt_install() {
  [ -n "$UPDATED" ] || $SUDO apt-get update -qq
  UPDATED=1
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$@"
}
command -v xvfb-run > /dev/null || apt_install xvfb xauth
# The engine the game is compared with; without it the side-by-side runs the rest and says so.
command -v godot3 > /dev/null || apt_install godot3 ||
  echo "bench.sh: godot3 could not be installed; the side-by-side leaves the engine out" >&2
build/tools/bench/headless_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
# The X server's own driver, not SDL's offscreen one: windows are presented as on a desktop.
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 600x1300x24" build/tools/bench/overhead_bench "$@"
# shellcheck disable=SC2086  # the options are meant to be split into words
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 600x1300x24" build/tools/bench/side_by_side_bench \
  ${DIMROLL_SIDE_BY_SIDE_ARGS:-}
