#!/usr/bin/env bash
# Installs what is missing, builds the player and runs it headless on the default device for a
# bounded number of frames (ORVEL_FRAMES, default 300), writing the picture of the last frame as a
# PNG (ORVEL_SCREENSHOT, default build/Screenshots/game.png) and printing its path.
# Arguments go to the player and override the defaults: -frames N, -device NAME, -window,
# -realtime, -maxGles N, -lifecycle LIST, -screenshot FRAME:FILE.
# ORVEL_BUILD_DIR picks the build folder (default build/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${ORVEL_CMAKE_ARGS:-}
fi
cmake --build "$build" --target orvel-player

# The picture is of the run's last frame: the last "-frames N" given wins, as in the player.
frames="${ORVEL_FRAMES:-300}"
arguments=("$@")
for ((i = 0; i + 1 < ${#arguments[@]}; ++i)); do
  if [ "${arguments[i]}" = "-frames" ]; then
    frames="${arguments[i + 1]}"
  fi
done
screenshot="${ORVEL_SCREENSHOT:-$build/Screenshots/game.png}"
mkdir -p "$(dirname "$screenshot")"
rm -f "$screenshot"

# A run without a frame limit (-frames 0) has no last frame to take.
picture=()
if [ "$frames" != "0" ]; then
  picture=(-screenshot "$frames:$screenshot")
fi
status=0
"$build/orvel-player" -frames "$frames" "${picture[@]}" "$@" || status=$?
if [ -f "$screenshot" ]; then
  echo "Screenshot of frame $frames: $screenshot"
else
  echo "No screenshot was written (frame $frames was not reached)" >&2
fi
exit "$status"
