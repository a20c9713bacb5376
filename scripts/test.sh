#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# ORVEL_BUILD_DIR picks the build folder (default build/); extra arguments go to ctest. The build
# it configures has no debug information (ORVEL_DEBUG_INFO=OFF); ORVEL_CMAKE_ARGS may override it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DORVEL_DEBUG_INFO=OFF ${ORVEL_CMAKE_ARGS:-}
fi
cmake --build "$build"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
