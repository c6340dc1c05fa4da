#!/usr/bin/env bash
# Installs what is needed, builds Quorvex and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD=${QUORVEX_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_TESTS=OFF
cmake --build "$BUILD" -j"$(nproc)" --target quorvex
exec "$BUILD/quorvex" "$@"
