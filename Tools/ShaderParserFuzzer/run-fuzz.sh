#!/usr/bin/env bash
# Runs the shader parser fuzz target of the fuzz build folder (clang, ASan and UBSan; built by
# Tools/build-fuzz-targets.sh) over the given number of inputs, starting from the parser's test shaders.
#     run-fuzz.sh SOURCE_DIR BUILD_DIR RUNS
# No input has a wall-clock limit (-timeout=0), which a loaded machine could exceed: the target
# limits each input's CPU time itself (Tools/FuzzSupport/InputCpuTimeLimit.h).
set -euo pipefail
source_dir="$1"
build_dir="$2"
runs="${3:-15000}"

# Seeds: the first byte picks the target renderer (8: OpenGL ES 2.0, 10: desktop GLES, 11: ES 3.0).
corpus="$build_dir/shader-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
renderer=8
for shader in "$source_dir"/Runtime/Shaders/tests/data/*.shader; do
  { printf "\\$(printf '%03o' "$renderer")"; cat "$shader"; } > "$corpus/$(basename "$shader")"
  renderer=$((renderer + 1))
done
printf '\010Shader "A" { SubShader { Pass { SetTexture [_T] { combine texture * primary double, one - texture alpha } } } }' > "$corpus/stage"
printf '\013Shader "A" { Category { Tags { "Q"="T" } SubShader { GrabPass { } UsePass "B/C" } } Fallback Off }' > "$corpus/category"
printf '\010Shader "A" { /* a /* b */ */ #warning w\n#line 9\n SubShader { Pass { ColorMaterial x Emission Fog { Mode Exp } } } }' > "$corpus/lexer"
# A valid shader whose directives' text reads like the parser's own syntax error.
printf '\010Shader "A" {\n#error Parse error: syntax error, unexpected "}"\n#WARNING\tParse error: syntax error\r\n SubShader { Pass { } } }' > "$corpus/directive-text"

fixed="$(dirname "${BASH_SOURCE[0]}")/../FuzzSupport/fixed-layout.sh"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$fixed" "$build_dir/Tools/ShaderParserFuzzer/ShaderParserFuzzer" \
  -dict="$source_dir/Tools/ShaderParserFuzzer/shader.dict" -runs="$runs" -seed=1 -max_len=4096 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=0 -print_final_stats=1 "$corpus"
