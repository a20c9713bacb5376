#!/usr/bin/env bash
# Installs what is missing, builds the player and runs it headless on the default device for a
# bounded number of frames (ORVEL_FRAMES, default 300), writing the picture of the last frame as a
# PNG (ORVEL_SCREENSHOT, default build/Screenshots/game.png) and printing its path.
# Arguments go to the player and override the defaults: -frames N, -device NAME, -window,
# -realtime, -maxGles N, -lifecycle LIST, -screenshot FRAME:FILE (build/orvel-player --help lists
# them). With -frames 0 (no frame limit) no picture is taken. ORVEL_BUILD_DIR picks the build
# folder (default build/); ORVEL_CMAKE_ARGS are added to its first configuration.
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
status=0
if [ "$frames" = "0" ]; then
  # A run without a frame limit has no last frame to take: no picture, and the last one stays.
  "$build/orvel-player" -frames 0 "$@" || status=$?
  exit "$status"
fi
screenshot="${ORVEL_SCREENSHOT:-$build/Screenshots/game.png}"
mkdir -p "$(dirname "$screenshot")"
rm -f "$screenshot"
"$build/orvel-player" -frames "$frames" -screenshot "$frames:$screenshot" "$@" || status=$?
if [ -f "$screenshot" ]; then
  echo "Screenshot of frame $frames: $screenshot"
elif [ "$status" -eq 0 ]; then
  echo "No screenshot was written (frame $frames was not reached)" >&2
fi
exit "$status"
