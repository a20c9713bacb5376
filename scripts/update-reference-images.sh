#!/usr/bin/env bash
# Rewrites the reference images of the game's play-through tests
# (Scripting/Game/tests/PlayThrough/References/) from fresh headless runs on the built Data/, and
# the README's pictures in docs/ from them: review the changed pictures before committing them. ORVEL_BUILD_DIR picks the build folder
# (default build/); arguments go to the test program (e.g. --gtest_filter=*menu*).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEL_BUILD_DIR:-$root/build}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${ORVEL_CMAKE_ARGS:-}
fi
cmake --build "$build" --target GamePlayThroughTests -j3
ORVEL_UPDATE_REFERENCE_IMAGES=1 "$build/Scripting/GamePlayThroughTests" --gtest_filter='*MatchesItsReferenceImage*:*ShowsTheBestOnTheLevelButton*' "$@"
references="$root/Scripting/Game/tests/PlayThrough/References"
cp "$references/menu-en.png" "$root/docs/main-menu.png"
cp "$references/question-en.png" "$root/docs/question.png"
git -C "$root" status --short -- Scripting/Game/tests/PlayThrough/References docs
