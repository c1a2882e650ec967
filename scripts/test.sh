#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors here), runs all tests,
# then installs into a temporary prefix and runs the installed program's text export.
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
scripts/install-check.sh build
