#!/usr/bin/env bash
# Runs the image codec fuzz target of the fuzz build folder (clang, ASan and UBSan; built by
# Tools/build-fuzz-targets.sh) over the given number of inputs, starting from the PNG and JPEG files in seeds/ (palette
# with transparency, 16-bit grey with gamma, interlaced, RGBA; colour, grey and progressive JPEG).
#     run-fuzz.sh SOURCE_DIR BUILD_DIR RUNS
# No input has a wall-clock limit (-timeout=0), which a loaded machine could exceed: the target
# limits each input's CPU time itself (Tools/FuzzSupport/InputCpuTimeLimit.h).
set -euo pipefail
source_dir="$1"
build_dir="$2"
runs="${3:-150000}"

# libFuzzer adds what it finds to the first folder, so the seeds are copied.
corpus="$build_dir/image-codec-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$source_dir/Tools/ImageCodecFuzzer/seeds/"* "$corpus/"

fixed="$(dirname "${BASH_SOURCE[0]}")/../FuzzSupport/fixed-layout.sh"
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$fixed" "$build_dir/Tools/ImageCodecFuzzer/ImageCodecFuzzer" \
  -runs="$runs" -seed=1 -max_len=4096 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=0 -print_final_stats=1 "$corpus"
