#!/usr/bin/env bash
# With the serialized-file fuzz target of the fuzz build folder (clang, ASan and UBSan; built by
# Tools/build-fuzz-targets.sh), replays the broken-file corpus of its seeds once (every truncation,
# word set and seeded random change, as the broken-file corpus test reads them) and runs it over
# the given number of inputs, starting from the built data files (mainData, level0) and seeds the target writes itself.
# Leaks are reported. No input has a wall-clock limit (-timeout=0): a loaded machine can hold an
# input that needs a tenth of a second for longer than such a limit, and the verdict must not
# depend on that. The target limits each input's CPU time itself (InputCpuTimeLimit.h). The replay
# runs in a fixed order (-seed=1), as the fuzzing does, so that a failure reproduces.
#     run-fuzz.sh SOURCE_DIR BUILD_DIR RUNS [DATA_DIR]
set -euo pipefail
source_dir="$1"
build_dir="$2"
runs="${3:-10000}"
data_dir="${4:-}"

corpus="$build_dir/serialized-file-corpus"
broken="$build_dir/broken-file-corpus"
rm -rf "$corpus" "$broken"
mkdir -p "$corpus" "$broken"
for name in mainData level0; do
  if [ -n "$data_dir" ] && [ -f "$data_dir/$name" ]; then
    cp "$data_dir/$name" "$corpus/built-$name"
  fi
done
fixed="$(dirname "${BASH_SOURCE[0]}")/../FuzzSupport/fixed-layout.sh"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ORVEL_FUZZ_WRITE_BROKEN="$broken" "$fixed" "$build_dir/Tools/SerializedFileFuzzer/SerializedFileFuzzer" \
  -runs=0 -seed=1 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=0 "$broken"
ORVEL_FUZZ_WRITE_SEEDS="$corpus" "$fixed" "$build_dir/Tools/SerializedFileFuzzer/SerializedFileFuzzer" \
  -runs="$runs" -seed=1 -max_len=4096 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=0 -print_final_stats=1 "$corpus"
