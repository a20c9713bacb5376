#!/usr/bin/env bash
# Plays the game through on a sanitized build (AddressSanitizer and UndefinedBehaviorSanitizer)
# with the leak checker on, and fails on any report: the play-through tests (ctest label "play")
# require every run of the player to end with status 0, which a leak, memory error or undefined
# behaviour report makes non-zero, and the report is in the failed test's output. The test
# program's own leaks fail its run the same way.
# ORVEL_SANITIZE_BUILD_DIR picks the build folder (default build-asan/), configured here once with
# -DORVEL_SANITIZE=ON; only what the play-through needs is built. ORVEL_JOBS sets how many jobs
# the build and ctest run at once (default 3); extra arguments go to ctest. The sanitized build
# and the play-through under it take an hour or more on two cores, so CI's run (scripts/test.sh)
# does not include this.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEL_SANITIZE_BUILD_DIR:-$root/build-asan}"
jobs="${ORVEL_JOBS:-3}"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DORVEL_DEBUG_INFO=OFF -DORVEL_SANITIZE=ON
fi
if ! grep -q '^ORVEL_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
  echo "$build is not a sanitized build (configure it with -DORVEL_SANITIZE=ON)" >&2
  exit 1
fi
cmake --build "$build" --target GamePlayThroughTests -j "$jobs"

# Leak detection is the sanitizer's default here; it is set so that no inherited setting turns it
# off. The only leaks left out are the scripting runtime's own, which it does not free at
# shut-down: what its allocator functions allocated (Runtime/Mono/ScriptingRuntimeLeakSuppressions.h).
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" -L play --output-on-failure -j "$jobs" "$@"
