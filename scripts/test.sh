#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors here), runs all tests, then
# all tests again under a Polish locale with the temporary files on a tmpfs, then installs into
# a temporary prefix and runs the installed program's text export.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Every Modbus peer must be there: a missing one fails the run instead of skipping tests.
# QV_CMAKE_ARGS: more configure options, such as scripts/time-test.sh's test launcher.
# shellcheck disable=SC2086
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON -DQV_REQUIRE_PEERS=ON ${QV_CMAKE_ARGS:-}
cmake --build build
scripts/fuzz.sh --check
ctest --test-dir build --output-on-failure -j "$(nproc)"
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
trap 'rm -rf "$tmpfs_dir"' EXIT
env -u LANGUAGE LOCPATH="$locales" LC_ALL=pl_PL.UTF-8 LANG=pl_PL.UTF-8 TMPDIR="$tmpfs_dir" \
  ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/install-check.sh build
