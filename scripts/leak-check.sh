#!/usr/bin/env bash
# Plays the game through on a sanitized build (AddressSanitizer and UndefinedBehaviorSanitizer)
# with the leak checker on, and fails on any report: the play-through tests (ctest label "play")
# require every run of the player to end with status 0, which a leak, memory error or undefined
# behaviour report makes non-zero, and the report is in the failed test's output. The test
# program's own leaks fail its run the same way.
# ORVEL_SANITIZE_BUILD_DIR picks the build folder (default build-asan/), configured here once with
# -DORVEL_SANITIZE=ON (scripts/sanitizer-builds.sh); only what the play-through needs is built.
# ORVEL_JOBS sets how many jobs the build and ctest run at once (default 3); extra arguments go to
# ctest. The sanitized build and the play-through under it take an hour or more on two cores, so
# CI's run (scripts/test.sh) does not include this; scripts/sanitize.sh runs every test so.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEL_SANITIZE_BUILD_DIR:-$root/build-asan}"
jobs="${ORVEL_JOBS:-3}"

source "$root/scripts/sanitizer-builds.sh"

"$root/scripts/install-deps.sh"
orvel_sanitized_build "$build" ORVEL_SANITIZE
cmake --build "$build" --target GamePlayThroughTests -j "$jobs"

orvel_sanitizer_environment
ctest --test-dir "$build" -L play --output-on-failure -j "$jobs" "$@"
