#!/usr/bin/env bash
# Configures the fuzz build folder once and builds every fuzz target in it: clang with ASan, UBSan
# and the fuzzer instrumentation, the libFuzzer targets on, tests and benchmarks off. The build's
# FuzzTargets target runs it; the fuzz tests only run what it built.
# With PREBUILT_DIR (an unsanitized build folder of the same sources) only the subsystems the fuzz
# targets read through (ORVEL_FUZZ_INSTRUMENTED) are compiled; every other library is taken from
# that folder. Without it the whole engine is compiled with the sanitizers.
#     build-fuzz-targets.sh SOURCE_DIR BUILD_DIR [PREBUILT_DIR]
# ORVEL_FUZZ_JOBS bounds the parallel compiles (default: the number of processors).
set -euo pipefail
source_dir="$1"
build_dir="$2"
prebuilt_dir="${3:-}"

if [ ! -f "$build_dir/build.ninja" ]; then
  # Line tables are all the sanitizers' stack traces need.
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
    "-DORVEL_FUZZ_PREBUILT_DIR=$prebuilt_dir" \
    -DORVEL_SANITIZE=ON -DORVEL_FUZZ=ON -DORVEL_BUILD_TESTS=OFF -DORVEL_BUILD_BENCHMARKS=OFF > "$build_dir.configure.log" 2>&1 \
    || { cat "$build_dir.configure.log"; exit 1; }
fi
cmake --build "$build_dir" --target SerializedFileFuzzer MarkupFuzzer ShaderParserFuzzer ImageCodecFuzzer \
  NavTileSetFuzzer NavTileSetFuzzSeeds NavCrowdFuzzer AnimatorClipFuzzer -j "${ORVEL_FUZZ_JOBS:-$(nproc)}"
