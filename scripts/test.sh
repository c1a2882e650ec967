#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors here), runs all tests, then
# all but the checks over the sources again under a Polish locale with the temporary files on a
# tmpfs, then the shared saves' tests on whole-second file times where the machine can mount an
# image, all in an empty home of their own that must stay empty; then installs into a temporary
# prefix and runs the installed program's text export.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Every Modbus peer must be there: a missing one fails the run instead of skipping tests.
# QV_CMAKE_ARGS: more configure options, such as scripts/time-test.sh's test launcher.
# shellcheck disable=SC2086
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON -DQV_REQUIRE_PEERS=ON ${QV_CMAKE_ARGS:-}
cmake --build build
scripts/fuzz.sh --check
# The suite runs in a home of its own, empty at the start, with every standard folder below it
# (and a runtime folder of its own): each test keeps its settings, data and caches in folders
# of its own, so whatever appears here would have gone into the home of the user who runs the
# tests. The user's own home is never touched.
run_home=$(mktemp -d)
run_runtime=$(mktemp -d)
tmpfs_dir=
trap 'rm -rf "$run_home" "$run_runtime" ${tmpfs_dir:+"$tmpfs_dir"}' EXIT
in_run_home() {
  env HOME="$run_home" XDG_CONFIG_HOME="$run_home/.config" XDG_DATA_HOME="$run_home/.local/share" \
    XDG_CACHE_HOME="$run_home/.cache" XDG_STATE_HOME="$run_home/.local/state" XDG_RUNTIME_DIR="$run_runtime" "$@"
}
home_stays_empty() {
  local written
  written=$(find "$run_home" "$run_runtime" -mindepth 1 | sort)
  if [ -n "$written" ]; then
    echo "test.sh: the $1 wrote into the home of the user who runs the tests:" >&2
    echo "$written" >&2
    exit 1
  fi
}
in_run_home ctest --test-dir build --output-on-failure -j "$(nproc)"
home_stays_empty "suite"
# Once more as on a Polish desktop, whose C library writes a decimal comma, Polish names and
# Polish system messages (Qt hands it the desktop's locale at the start): no number, time or
# text of the program may follow it. The build made the locale into build/locales.
locales="$PWD/build/locales"
if [ "$(LOCPATH="$locales" LC_ALL=pl_PL.UTF-8 locale decimal_point 2>/dev/null)" != "," ]; then
  echo "test.sh: the locale pl_PL.UTF-8 is missing in build/locales (Debian's package locales)" >&2
  exit 1
fi
# This run keeps its temporary files on a tmpfs, as /tmp is on many distributions: its coarse
# file times show a test that takes two changes for two times, whatever this machine's /tmp is.
tmpfs_dir=$(mktemp -d /dev/shm/quorvalent-test.XXXXXX)
in_run_home env -u LANGUAGE LOCPATH="$locales" LC_ALL=pl_PL.UTF-8 LANG=pl_PL.UTF-8 TMPDIR="$tmpfs_dir" \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --label-exclude '^source$'
home_stays_empty "suite under a Polish locale"
in_run_home scripts/whole-second-times.sh build
home_stays_empty "run on whole-second file times"
scripts/install-check.sh build
