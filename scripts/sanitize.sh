#!/usr/bin/env bash
# Runs the tests under the sanitizers and fails on any report, which ends the program that made
# it and so fails its test (scripts/sanitizer-builds.sh):
#   1. every test on a build with AddressSanitizer, UndefinedBehaviorSanitizer and the leak
#      checker (build-asan/, -DORVEL_SANITIZE=ON), the fuzz tests aside: their targets are built
#      with those sanitizers in every build, and run in the ordinary one (scripts/test.sh);
#   2. the tests of the threaded subsystems on a ThreadSanitizer build (build-tsan/,
#      -DORVEL_SANITIZE_THREAD=ON): the job scheduler and the threads under it, particles, the
#      animator, the crowd, audio mixing, preloading and the procedural texture queue. Only their
#      test programs are built there.
# ORVEL_SANITIZE_BUILD_DIR and ORVEL_THREAD_SANITIZE_BUILD_DIR pick the build folders, each
# configured here once. ORVEL_JOBS sets how many jobs the builds and ctest run at once (default
# 3). ORVEL_SANITIZE_STAGES picks the stages ("address thread" by default). Extra arguments go to
# every ctest run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
address_build="${ORVEL_SANITIZE_BUILD_DIR:-$root/build-asan}"
thread_build="${ORVEL_THREAD_SANITIZE_BUILD_DIR:-$root/build-tsan}"
jobs="${ORVEL_JOBS:-3}"
stages="${ORVEL_SANITIZE_STAGES:-address thread}"

source "$root/scripts/sanitizer-builds.sh"

# The threaded subsystems: their test programs, and the build's folders that hold those tests
# (a folder's tests include its subfolders').
thread_programs=(CoreTests ParticlesTests AnimatorTests NavigationCoreTests NavigationTests AudioTests
                 AudioCaptureTests FMODTests PlayerTests ProceduralMaterialsTests SubstanceTests)
thread_folders=(Runtime/Core Runtime/Particles Runtime/Animator Runtime/Navigation Runtime/Audio Platform/FMOD
                Runtime/Player Runtime/ProceduralMaterials Platform/Substance)

"$root/scripts/install-deps.sh"
orvel_sanitizer_environment
failed=0
started=$SECONDS

for stage in $stages; do
  stage_started=$SECONDS
  case "$stage" in
    address)
      orvel_sanitized_build "$address_build" ORVEL_SANITIZE
      cmake --build "$address_build" -j "$jobs"
      ctest --test-dir "$address_build" -LE fuzz --output-on-failure -j "$jobs" "$@" || failed=1
      ;;
    thread)
      orvel_sanitized_build "$thread_build" ORVEL_SANITIZE_THREAD
      cmake --build "$thread_build" --target "${thread_programs[@]}" -j "$jobs"
      # The scripting runtime's collector does not collect in this build: its programs turn it
      # off themselves (cmake/SanitizerDefaults.cpp.in says why). Scripts still run on every
      # thread; their collections are tested in the address stage.
      for folder in "${thread_folders[@]}"; do
        ctest --test-dir "$thread_build/$folder" --output-on-failure -j "$jobs" "$@" || failed=1
      done
      ;;
    *)
      echo "unknown stage '$stage' (address or thread)" >&2
      exit 2
      ;;
  esac
  echo "sanitize.sh: the $stage stage took $((SECONDS - stage_started)) s"
done

echo "sanitize.sh: $((SECONDS - started)) s in all"
exit "$failed"
