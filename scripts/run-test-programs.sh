#!/usr/bin/env bash
# Runs every GoogleTest program of a build whole, in one process, with its tests shuffled, once per
# given seed: each run gets the working folder and environment its tests get from CTest (read from
# `ctest --show-only=json-v1`), so state one test leaves to the next shows as it does in a
# developer's run of the program. Prints one line a run and the output of each failed run (also
# kept in BUILD/whole-program-runs/), and fails when any run failed.
#     run-test-programs.sh [SEED...]        (default seeds: 1 2 3)
# ORVEL_BUILD_DIR picks the build folder (default build/), ORVEL_PROGRAMS an extended regular
# expression a program's whole name must match, ORVEL_JOBS how many programs run at once (default 1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEL_BUILD_DIR:-$root/build}"
filter="${ORVEL_PROGRAMS:-.*}"
jobs="${ORVEL_JOBS:-1}"
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)

logs="$build/whole-program-runs"
mkdir -p "$logs"
# One line a program: its path, its working folder and its environment (NAME=VALUE, tab-separated),
# from the first of its tests; a program whose tests differ in either is named on standard error.
programs="$logs/programs.tsv"
ctest --test-dir "$build" --show-only=json-v1 | jq -r '
  [.tests[] | select(.command != null and any(.command[1:][]; startswith("--gtest_filter=")))
   | {program: .command[0],
      folder: ((.properties // []) | map(select(.name == "WORKING_DIRECTORY")) | (.[0].value // ".")),
      environment: ((.properties // []) | map(select(.name == "ENVIRONMENT")) | (.[0].value // []))}]
  | group_by(.program)[]
  | (if (map([.folder, .environment]) | unique | length) > 1
     then (("differing settings: " + .[0].program) | stderr | empty) else empty end),
    (.[0] | [.program, .folder] + .environment | @tsv)' |
  awk -F '\t' -v pattern="^($filter)\$" '{ name = $1; sub(".*/", "", name) } name ~ pattern' > "$programs"
[ -s "$programs" ] || { echo "no test program matches '$filter' in $build" >&2; exit 1; }

run_one() {
  local seed="$1" line="$2" program folder name log start status
  IFS=$'\t' read -r -a fields <<< "$line"
  program="${fields[0]}"
  folder="${fields[1]}"
  name="$(basename "$program")"
  log="$logs/$name-seed$seed.log"
  start=$(date +%s)
  status=0
  (cd "$folder" && env "${fields[@]:2}" "$program" --gtest_shuffle --gtest_random_seed="$seed") > "$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    printf 'passed  %-36s seed %-4s %4ss\n' "$name" "$seed" "$(( $(date +%s) - start ))"
  else
    printf 'FAILED  %-36s seed %-4s %4ss (status %s, %s)\n' "$name" "$seed" "$(( $(date +%s) - start ))" "$status" "$log"
    grep -E '^\[  FAILED  \]|Sanitizer|Segmentation|Aborted|terminate called' "$log" | head -40 | sed 's/^/    /'
    return 1
  fi
}
export -f run_one
export logs

failed=0
for seed in "${seeds[@]}"; do
  while IFS= read -r line; do printf '%s\t%s\0' "$seed" "$line"; done < "$programs" |
    xargs -0 -n 1 -P "$jobs" bash -c 'run_one "${1%%	*}" "${1#*	}"' _ || failed=1
done
exit "$failed"
