#!/usr/bin/env bash
# Installs what is missing, builds the player and runs it headless on the default device for a
# bounded number of frames (ORVEL_FRAMES, default 300). Arguments go to the player and override
# the defaults: -frames N, -device NAME, -window, -realtime, -maxGles N, -lifecycle LIST.
# ORVEL_BUILD_DIR picks the build folder (default build/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${ORVEL_CMAKE_ARGS:-}
fi
cmake --build "$build" --target orvel-player
exec "$build/orvel-player" -frames "${ORVEL_FRAMES:-300}" "$@"
