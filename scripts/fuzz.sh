#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs them, as many at a time as
# there are cores.
#
#   scripts/fuzz.sh --check    each target over its committed corpus, then a fixed-seed
#                              exploration of a fixed number of runs: the same answer for
#                              the same commit on every machine (the README's test command)
#   scripts/fuzz.sh SECONDS    a random campaign of SECONDS per target, its corpus kept in
#                              build-fuzz/corpus/ from one campaign to the next
#
# Whatever a target finds (crash-, leak-, timeout-, oom- files) goes to
# build-fuzz/findings/<target>/, never into the checkout; each run's output is
# build-fuzz/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
case "$mode" in
  --check) ;;
  '' | *[!0-9]*) echo "usage: $0 --check | $0 SECONDS" >&2; exit 2 ;;
esac
# Exploration of the check: runs per target after its corpus, and the generator's seed.
check_runs="${QV_FUZZ_RUNS:-10000}"
check_seed=1

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON -DQV_WERROR=ON > /dev/null
cmake --build build-fuzz --target fuzzers

# A sanitizer's finding ends a target with a code of its own, told apart from the target's.
set -a
source tests/support/sanitizer-options.env
set +a
# The same inputs take the same paths in every run of a check: Qt's hashes are seeded per
# process unless told otherwise, and code addresses, which the fuzzer's features of
# indirect calls hold, move with each start where the system places libraries at random.
export QT_HASH_SEED=0
same_addresses=()
if setarch "$(uname -m)" -R true 2> /dev/null; then
  same_addresses=(setarch "$(uname -m)" -R)
fi

# Runs one target; its output goes to build-fuzz/<name>.log.
run_target() {
  local target=$1 name seeds findings
  name=$(basename "$target")
  seeds="tests/fuzz/seeds/$name"
  findings="build-fuzz/findings/$name"
  mkdir -p "$findings"
  local options=(-rss_limit_mb=2048 -artifact_prefix="$findings/")
  if [ "$mode" = --check ]; then
    # The committed inputs in the order of their names (a directory's order differs from one
    # file system to the next), and new inputs into a corpus of this run only.
    local list="build-fuzz/check/$name.seeds" corpus="build-fuzz/check/$name" count
    rm -rf "$corpus"
    mkdir -p "$corpus"
    count=$(find "$seeds" -type f ! -name '.*' 2> /dev/null | wc -l)
    if [ "$count" -eq 0 ]; then
      echo "fuzz: $name has no committed corpus in $seeds/" > "build-fuzz/$name.log"
      return 1
    fi
    # libFuzzer splits the list at commas only: a line feed at its end would be part of the
    # last name.
    printf '%s' "$(find "$seeds" -type f ! -name '.*' | LC_ALL=C sort | paste -sd, -)" > "$list"
    echo "checking $name: $count seeds, then $check_runs runs from seed $check_seed"
    local status=0 loaded
    "${same_addresses[@]}" "$target" "${options[@]}" -seed="$check_seed" -runs="$check_runs" \
      -seed_inputs=@"$list" "$corpus" \
      > "build-fuzz/$name.log" 2>&1 || status=$?
    # libFuzzer passes over a name that is no file (or an empty file) without a word: what it
    # says it loaded must be every committed seed.
    loaded=$(sed -n 's/^INFO: seed corpus: files: \([0-9]*\) .*/\1/p' "build-fuzz/$name.log" | head -n 1)
    if [ "${loaded:-0}" -ne "$count" ]; then
      echo "fuzz: $name loaded ${loaded:-0} of its $count committed seeds" >> "build-fuzz/$name.log"
      return 1
    fi
    return "$status"
  else
    local corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    echo "fuzzing $name for ${mode}s"
    "$target" "${options[@]}" -max_total_time="$mode" "$corpus" $([ -d "$seeds" ] && echo "$seeds") \
      > "build-fuzz/$name.log" 2>&1
  fi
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
  name=$(basename "$target")
  echo "fuzz: $name failed; its findings are in build-fuzz/findings/$name/"
  tail -n 40 "build-fuzz/$name.log"
done
[ "${#failed[@]}" -eq 0 ]
