#!/usr/bin/env bash
# Installs what is needed, builds Quorvex and starts it. Arguments go to the program and keep
# their meaning from the caller's folder: the working folder is never changed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
bash "$ROOT/tools/setup.sh"
BUILD=${QUORVEX_BUILD_DIR:-build}
case "$BUILD" in
  /*) ;;
  *) BUILD="$ROOT/$BUILD" ;;
esac
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_TESTS=OFF
cmake --build "$BUILD" -j"$(nproc)" --target quorvex
exec "$BUILD/quorvex" "$@"
