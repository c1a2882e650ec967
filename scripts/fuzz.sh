#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one briefly (seconds per target: $1, default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON -DQV_WERROR=ON > /dev/null
cmake --build build-fuzz --target fuzzers
shopt -s nullglob
for target in build-fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" $seeds > "build-fuzz/$name.log" 2>&1 \
    || { tail -n 40 "build-fuzz/$name.log"; exit 1; }
done
