#!/usr/bin/env bash
# scripts/run-game.sh as a user runs it: with a frame limit it writes the last frame's picture and
# names it; with -frames 0 (the window's way to play) it takes no picture, leaves the last one as
# it was and says nothing of one.
# Usage: run-game-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ORVEL_BUILD_DIR="$2"
export ORVEL_DEVICE_ROOT="$work/device"
export ORVEL_SCREENSHOT="$work/game.png"

fail() {
  cat "$work/out"
  echo "$1" >&2
  exit 1
}

"$source_dir/scripts/run-game.sh" -frames 4 > "$work/out" 2>&1 || fail "run-game.sh -frames 4 failed"
[ -s "$ORVEL_SCREENSHOT" ] || fail "run-game.sh -frames 4 wrote no picture"
grep -qx "Screenshot of frame 4: $ORVEL_SCREENSHOT" "$work/out" || fail "run-game.sh -frames 4 did not name its picture"

picture="$(sha256sum < "$ORVEL_SCREENSHOT")"
# The system ends the unlimited run, as closing the window would.
"$source_dir/scripts/run-game.sh" -frames 0 -lifecycle terminate@5 > "$work/out" 2>&1 ||
  fail "run-game.sh -frames 0 failed"
grep -q -- '-> applicationWillTerminate()' "$work/out" || fail "run-game.sh -frames 0 did not run the game"
[ "$(sha256sum < "$ORVEL_SCREENSHOT")" = "$picture" ] || fail "run-game.sh -frames 0 changed the last picture"
if grep -qi 'screenshot' "$work/out"; then
  fail "run-game.sh -frames 0 speaks of a picture it was not asked for"
fi
echo "run-game.sh takes the last frame's picture with a frame limit and none without"
