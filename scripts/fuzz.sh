#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one briefly (seconds per target: $1,
# default 20), as many at a time as there are cores.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON -DQV_WERROR=ON > /dev/null
cmake --build build-fuzz --target fuzzers

# Runs one target for its seconds; its output goes to build-fuzz/<name>.log.
run_target() {
  local target=$1 name corpus seeds
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" $seeds > "build-fuzz/$name.log" 2>&1
}

shopt -s nullglob
targets=()
for target in build-fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
declare -A running=()
failed=()
# Waits for one running target and notes it when it failed.
wait_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  [ "$status" -eq 0 ] || failed+=("${running[$pid]}")
  unset "running[$pid]"
}
for target in "${targets[@]}"; do
  while [ "${#running[@]}" -ge "$(nproc)" ]; do wait_one; done
  run_target "$target" &
  running[$!]=$target
done
while [ "${#running[@]}" -gt 0 ]; do wait_one; done
for target in "${failed[@]}"; do
  echo "fuzz: $(basename "$target") failed"
  tail -n 40 "build-fuzz/$(basename "$target").log"
done
[ "${#failed[@]}" -eq 0 ]
