#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with the address and undefined-behaviour
# sanitizers) and runs every target at once, each for SECONDS on top of its seed corpus in
# fuzz/corpus/. Fails when any target finds something; what it found is kept in
# BUILD/fuzz-run/TARGET/ (crash-*, timeout-*, leak-*) with the target's log.
# Usage: scripts/fuzz.sh [build-dir] [seconds]      (default: build-fuzz 60)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-fuzz}
SECONDS_EACH=${2:-60}
TARGETS=(settings_raw settings_sealed level protocol share_code shelf)

CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIMROLL_FUZZ=ON -DDIMROLL_WERROR=ON \
  -DDIMROLL_TESTS=OFF -DDIMROLL_SDL=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

run="$BUILD/fuzz-run"
rm -rf "$run"
pids=()
for target in "${TARGETS[@]}"; do
  mkdir -p "$run/$target/corpus"
  dict=fuzz/${target%%_*}.dict
  # New inputs go to the run's own folder; the seed corpus in the repository is only read. A unit
  # slower than the timeout is a finding too: a loader must answer at once.
  "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=30 -dict="$dict" \
    -artifact_prefix="$run/$target/" -print_final_stats=1 \
    "$run/$target/corpus" "fuzz/corpus/$target" >"$run/$target/log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!TARGETS[@]}"; do
  target=${TARGETS[$i]}
  if wait "${pids[$i]}"; then result=clean; else result=FOUND; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/$target/log" | tail -1)
  echo "fuzz $target: ${runs:-?} executions in ${SECONDS_EACH} s: $result"
  if [ "$result" = FOUND ]; then
    grep -E -A20 "ERROR|broken|SUMMARY|Test unit written" "$run/$target/log" | head -60
    ls "$run/$target" | grep -E '^(crash|timeout|leak|oom|slow-unit)-' | sed "s|^|  kept: $run/$target/|" || true
  fi
done
exit $status
