#!/usr/bin/env bash
# Installs what is needed, builds Quorvex with its tests and runs every test.
# Extra arguments go to ctest (e.g. -R core_). QUORVEX_TARGETS, when set, names the only
# targets to build (the tests picked by -R and what they start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD=${QUORVEX_BUILD_DIR:-build}
# The tests are built whatever an earlier configure of the folder said (run.sh leaves them off).
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_TESTS=ON ${QUORVEX_CMAKE_ARGS:-}
# shellcheck disable=SC2086
cmake --build "$BUILD" -j"$(nproc)" ${QUORVEX_TARGETS:+--target $QUORVEX_TARGETS}
cd "$BUILD"
# A run that finds no test has tested nothing: it fails.
ctest -j"$(nproc)" --output-on-failure --no-tests=error "$@"
