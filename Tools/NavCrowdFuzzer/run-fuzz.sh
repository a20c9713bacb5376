#!/usr/bin/env bash
# With the crowd fuzz target of the fuzz build folder (clang, ASan and UBSan; built by
# Tools/build-fuzz-targets.sh), runs each unit (sampler, grid, queue, crowd) over the given number
# of inputs from a fixed seed.
#     run-fuzz.sh BUILD_DIR RUNS
# No input has a wall-clock limit (-timeout=0), which a loaded machine could exceed: the target
# limits each input's CPU time itself (Tools/FuzzSupport/InputCpuTimeLimit.h).
set -euo pipefail
build_dir="$1"
runs="${2:-10000}"

fixed="$(dirname "${BASH_SOURCE[0]}")/../FuzzSupport/fixed-layout.sh"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for unit in sampler grid queue crowd; do
  # libFuzzer adds what it finds to the first folder, so each unit starts from an empty one.
  corpus="$build_dir/nav-crowd-corpus-$unit"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  echo "unit $unit"
  ORVEL_NAV_CROWD_UNIT="$unit" "$fixed" "$build_dir/Tools/NavCrowdFuzzer/NavCrowdFuzzer" \
    -runs="$runs" -seed=1 -max_len=4096 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=0 -print_final_stats=1 \
    "$corpus"
done
