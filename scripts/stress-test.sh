#!/usr/bin/env bash
# Runs the whole suite RUNS times (default 3) while busy loops keep every core loaded twice
# over, and prints each run's result and its failures. A test that fails only here waits for
# the clock instead of for what it needs.
#
#   scripts/stress-test.sh [RUNS] [BUILD]     BUILD default build (built first if stale)
#
# The cores are those this script may use: under `taskset -c 0,1` two cores, two test programs
# at a time and four busy loops.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
build="${2:-build}"
cores=$(nproc)

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" > /dev/null

loops=()
stop_loops() { [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2> /dev/null || true; }
trap stop_loops EXIT
for ((i = 0; i < 2 * cores; ++i)); do
  ( while :; do :; done ) &
  loops+=($!)
done

failed_runs=0
for ((run = 1; run <= runs; ++run)); do
  log="$build/stress-run-$run.log"
  start=$SECONDS
  if ctest --test-dir "$build" -j "$cores" --output-on-failure > "$log" 2>&1; then
    echo "run $run: passed in $((SECONDS - start)) s (load $(cut -d' ' -f1 /proc/loadavg))"
  else
    failed_runs=$((failed_runs + 1))
    echo "run $run: FAILED in $((SECONDS - start)) s (load $(cut -d' ' -f1 /proc/loadavg)); log $log"
    # The failed programs, then the failed cases with their messages.
    sed -n '/tests failed out of/,$p' "$log"
    grep -E '^\[  FAILED  \]|Failure$|^[^ ]+:[0-9]+: Failure' -A3 "$log" | head -n 80 || true
  fi
done
echo "$((runs - failed_runs)) of $runs runs passed on $cores cores"
[ "$failed_runs" -eq 0 ]
