#!/usr/bin/env bash
# Runs the markup fuzz target of the fuzz build folder (clang, ASan and UBSan; built by
# Tools/build-fuzz-targets.sh) over the given number of inputs, starting from a few markup texts.
#     run-fuzz.sh SOURCE_DIR BUILD_DIR RUNS
# No input has a wall-clock limit (-timeout=0), which a loaded machine could exceed: the target
# limits each input's CPU time itself (Tools/FuzzSupport/InputCpuTimeLimit.h).
set -euo pipefail
source_dir="$1"
build_dir="$2"
runs="${3:-100000}"

# Seeds: the first byte picks UTF-8 input and a scale of 1 (0) or 0.5 (1); raw UTF-16 has bit 7 set.
corpus="$build_dir/markup-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
printf '\000<b>bold</b> <i>it</i>' > "$corpus/bold"
printf '\001<color=#FF000080>x</color><size=20>y</size>' > "$corpus/color-size"
printf '\000<quad material=1 size=32 x=0.5 y=0 width=0.5 height=0.5>' > "$corpus/quad"
printf '\000<color='"'"'blue'"'"'>caf\303\251 \360\237\230\200</color><material=2>m</material>' > "$corpus/quotes"
printf '\200<\000b\000>\000x\000<\000/\000b\000>\000' > "$corpus/utf16"

fixed="$(dirname "${BASH_SOURCE[0]}")/../FuzzSupport/fixed-layout.sh"
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$fixed" "$build_dir/Tools/MarkupFuzzer/MarkupFuzzer" \
  -runs="$runs" -seed=1 -max_len=512 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=0 -print_final_stats=1 "$corpus"
