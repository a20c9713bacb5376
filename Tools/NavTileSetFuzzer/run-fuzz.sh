#!/usr/bin/env bash
# With the navigation tile-set fuzz target and its seed writer of the fuzz build folder (clang, ASan
# and UBSan; built by Tools/build-fuzz-targets.sh), writes the seed corpus (the test layouts) and
# runs the target over the given number of inputs.
#     run-fuzz.sh SOURCE_DIR BUILD_DIR RUNS
# No input has a wall-clock limit (-timeout=0), which a loaded machine could exceed: the target
# limits each input's CPU time itself (Tools/FuzzSupport/InputCpuTimeLimit.h).
set -euo pipefail
source_dir="$1"
build_dir="$2"
runs="${3:-100000}"

# libFuzzer adds what it finds to the first folder, so it starts from fresh seeds.
corpus="$build_dir/nav-tile-set-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
fixed="$(dirname "${BASH_SOURCE[0]}")/../FuzzSupport/fixed-layout.sh"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build_dir/Tools/NavTileSetFuzzer/NavTileSetFuzzSeeds" "$corpus"

"$fixed" "$build_dir/Tools/NavTileSetFuzzer/NavTileSetFuzzer" \
  -runs="$runs" -seed=1 -max_len=16384 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=0 -print_final_stats=1 "$corpus"
