#!/usr/bin/env bash
# Runs every benchmark program of a build and writes one table of what each measured: the
# figure, the reference it is compared with (measured in the same run of the same program, the
# two interleaved), and their ratio (figure / reference: below 1 is faster than the reference).
#
#   scripts/benchmarks.sh [TABLE]      the table goes to TABLE (default: <build>/benchmarks.md)
#
# ORVEL_BUILD_DIR         the build folder (default build/); it is built first unless
#                         ORVEL_BENCHMARK_BUILD is 0
# ORVEL_BENCHMARK_MIN_TIME  the minimum time of each repetition of a benchmark in seconds
#                         (default 0.2); benchmarks with a fixed iteration count keep theirs
# ORVEL_BENCHMARK_REPETITIONS  repetitions of each benchmark, interleaved in random order
#                         (default 3); the table shows their median
# ORVEL_BENCHMARK_PROGRAMS  a regular expression: only the programs whose name matches run
#
# Each program's raw results (JSON) stay beside the table in <TABLE>.results/. The load average
# before and after each program is in the table: the figures of a loaded machine are only
# comparable with the references measured beside them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Absolute: each program runs from its own folder.
build="$(realpath -m "${ORVEL_BUILD_DIR:-$root/build}")"
table="$(realpath -m "${1:-$build/benchmarks.md}")"
min_time="${ORVEL_BENCHMARK_MIN_TIME:-0.2}"
repetitions="${ORVEL_BENCHMARK_REPETITIONS:-3}"
programs_filter="${ORVEL_BENCHMARK_PROGRAMS:-.}"
results="$table.results"

if [ "${ORVEL_BENCHMARK_BUILD:-1}" != 0 ]; then
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DORVEL_DEBUG_INFO=OFF ${ORVEL_CMAKE_ARGS:-}
  fi
  cmake --build "$build"
fi

# The references: program, benchmark, reference. A name is the benchmark's name without its
# "/real_time", "/manual_time" and "/iterations:N" parts; "name@column" takes another column of
# the results than the wall time ("cpu_time", or a counter such as "process_cpu_us", the CPU
# time of all the process's threads). A benchmark may have several references.
references=$(cat <<'EOF'
AnimatorBenchmarks GenericAnimatorFrame/0 GenericAnimatorFrame/1
AnimatorBenchmarks GenericAnimatorFrame/0@process_cpu_us GenericAnimatorFrame/1@process_cpu_us
AnimatorBenchmarks GenericAnimatorFrame/2 GenericAnimatorFrame/1
AnimatorBenchmarks GenericAnimatorFrame/4 GenericAnimatorFrame/1
AnimatorBenchmarks GenericAnimatorFrame/8 GenericAnimatorFrame/1
AnimatorBenchmarks HumanoidAnimatorFrame/0 HumanoidAnimatorFrame/1
AnimatorBenchmarks HumanoidAnimatorFrame/0@process_cpu_us HumanoidAnimatorFrame/1@process_cpu_us
AnimatorBenchmarks HumanoidAnimatorFrame/2 HumanoidAnimatorFrame/1
AnimatorBenchmarks HumanoidAnimatorFrame/4 HumanoidAnimatorFrame/1
AnimatorBenchmarks HumanoidAnimatorFrame/8 HumanoidAnimatorFrame/1
ParticlesBenchmarks ParticleFrame/0 PlainLoop
ParticlesBenchmarks ParticleFrame/0 ParticleFrame/1
ParticlesBenchmarks ParticleFrame/0@process_cpu_us ParticleFrame/1@process_cpu_us
ParticlesBenchmarks ParticleFrame/1 PlainLoop
ParticlesBenchmarks ParticleFrame/2 ParticleFrame/1
ParticlesBenchmarks ParticleFrame/8 ParticleFrame/1
ParticlesBenchmarks ParticleFrameWithMotionModules/0 ParticleFrameWithMotionModules/1
ParticlesBenchmarks ParticleFrameWithMotionModules/0@process_cpu_us ParticleFrameWithMotionModules/1@process_cpu_us
ParticlesBenchmarks ParticleFrameWithMotionModules/2 ParticleFrameWithMotionModules/1
ParticlesBenchmarks ParticleFrameWithMotionModules/8 ParticleFrameWithMotionModules/1
ParticlesBenchmarks BillboardQuads PlainQuadLoop
NavigationCoreBenchmarks BM_SampleVelocity/sse BM_SampleVelocity/scalar
NavigationCoreBenchmarks BM_CrowdSimulate/members:100/workers:0 BM_CrowdSimulate/members:100/workers:1
NavigationCoreBenchmarks BM_CrowdSimulate/members:100/workers:2 BM_CrowdSimulate/members:100/workers:1
NavigationCoreBenchmarks BM_CrowdSimulate/members:100/workers:8 BM_CrowdSimulate/members:100/workers:1
NavigationCoreBenchmarks BM_CrowdSimulate/members:500/workers:0 BM_CrowdSimulate/members:500/workers:1
NavigationCoreBenchmarks BM_CrowdSimulate/members:500/workers:2 BM_CrowdSimulate/members:500/workers:1
NavigationCoreBenchmarks BM_CrowdSimulate/members:500/workers:8 BM_CrowdSimulate/members:500/workers:1
NavigationCoreBenchmarks BM_CrowdSimulate/members:2000/workers:0 BM_CrowdSimulate/members:2000/workers:1
NavigationCoreBenchmarks BM_CrowdSimulate/members:2000/workers:0@process_cpu_us BM_CrowdSimulate/members:2000/workers:1@process_cpu_us
NavigationCoreBenchmarks BM_CrowdSimulate/members:2000/workers:2 BM_CrowdSimulate/members:2000/workers:1
NavigationCoreBenchmarks BM_CrowdSimulate/members:2000/workers:8 BM_CrowdSimulate/members:2000/workers:1
CoreBenchmarks BM_JobFrame/0 BM_JobFramePlainLoop
CoreBenchmarks BM_JobFrame/1 BM_JobFramePlainLoop
CoreBenchmarks BM_JobFrame/2 BM_JobFramePlainLoop
CoreBenchmarks BM_JobFrame/4 BM_JobFramePlainLoop
CoreBenchmarks BM_JobFrame/8 BM_JobFramePlainLoop
CoreBenchmarks BM_JobFrame/8 BM_JobFrame/1
CoreBenchmarks BM_JobGroup/0 BM_PlainLoop
CoreBenchmarks BM_JobGroup/1 BM_PlainLoop
CoreBenchmarks BM_JobGroup/3 BM_PlainLoop
CoreBenchmarks BM_DynamicHeap/1/1 BM_Malloc/1
CoreBenchmarks BM_DynamicHeap/0/1 BM_Malloc/0
CoreBenchmarks BM_DynamicHeap/1/0 BM_Malloc/1
CoreBenchmarks BM_DefaultHeap/1 BM_Malloc/1
CoreBenchmarks BM_DefaultHeap/0 BM_Malloc/0
CoreBenchmarks BM_Stack/1 BM_Malloc/1
CoreBenchmarks BM_Stack/0 BM_Malloc/0
CoreBenchmarks BM_ManagerTempAlloc/1 BM_Malloc/1
CoreBenchmarks BM_DynamicHeapBesideAThread/1/1 BM_MallocBesideAThread/1
CoreBenchmarks BM_DynamicHeapBesideAThread/0/1 BM_MallocBesideAThread/0
CoreBenchmarks BM_DefaultHeapBesideAThread/1 BM_MallocBesideAThread/1
CoreBenchmarks BM_DefaultHeapBesideAThread/0 BM_MallocBesideAThread/0
CoreBenchmarks BM_SkinVertices1BonePos BM_SkinVertices1BonePosScalar
CoreBenchmarks BM_SkinVertices1BonePosNormal BM_SkinVertices1BonePosNormalScalar
CoreBenchmarks BM_SkinVertices1BonePosNormalTangent BM_SkinVertices1BonePosNormalTangentScalar
CoreBenchmarks BM_SkinVertices2BonesPos BM_SkinVertices2BonesPosScalar
CoreBenchmarks BM_SkinVertices2BonesPosNormal BM_SkinVertices2BonesPosNormalScalar
CoreBenchmarks BM_SkinVertices2BonesPosNormalTangent BM_SkinVertices2BonesPosNormalTangentScalar
CoreBenchmarks BM_SkinVertices4BonesPos BM_SkinVertices4BonesPosScalar
CoreBenchmarks BM_SkinVertices4BonesPosNormal BM_SkinVertices4BonesPosNormalScalar
CoreBenchmarks BM_SkinVertices4BonesPosNormalTangent BM_SkinVertices4BonesPosNormalTangentScalar
CoreBenchmarks BM_TransformVerticesStrided/group:0/copy:0 BM_TransformVerticesStridedScalar/group:0/copy:0
CoreBenchmarks BM_TransformVerticesStrided/group:0/copy:5 BM_TransformVerticesStridedScalar/group:0/copy:5
CoreBenchmarks BM_TransformVerticesStrided/group:1/copy:0 BM_TransformVerticesStridedScalar/group:1/copy:0
CoreBenchmarks BM_TransformVerticesStrided/group:1/copy:5 BM_TransformVerticesStridedScalar/group:1/copy:5
CoreBenchmarks BM_TransformVerticesStrided/group:2/copy:0 BM_TransformVerticesStridedScalar/group:2/copy:0
CoreBenchmarks BM_TransformVerticesStrided/group:2/copy:5 BM_TransformVerticesStridedScalar/group:2/copy:5
CoreBenchmarks BM_TransformSpriteVertices BM_TransformSpriteVerticesScalar
MapLevelBenchmarks LevelLoad/3 LevelLoad/1
MapLevelBenchmarks WholeMapFrame/1@cpu_time Replay/1
MapLevelBenchmarks WholeMapFrame/0@cpu_time Replay/0
ClassesBenchmarks StartToFirstFrame/1 StartToFirstFrame/0
ClassesBenchmarks LastFrameToExitInTheMenu/1 LastFrameToExitInTheMenu/0
ClassesBenchmarks LastFrameToExitInARound/1 LastFrameToExitInTheMenu/0
DataBuilderBenchmarks BM_LoadLevel/1 BM_LevelBytesMemcpy/1
DataBuilderBenchmarks BM_LoadLevel/2 BM_LevelBytesMemcpy/2
DataBuilderBenchmarks BM_LoadLevel/3 BM_LevelBytesMemcpy/3
DataBuilderBenchmarks BM_PlayerFrame BM_PreloadStep
MonoBenchmarks StringToUtf8/16 StringToUtf8PlainLoop/16
MonoBenchmarks StringToUtf8/256 StringToUtf8PlainLoop/256
MonoBenchmarks StringToUtf8/257 StringToUtf8PlainLoop/257
MonoBenchmarks StringToUtf8/4096 StringToUtf8PlainLoop/4096
MonoBenchmarks ParameterlessInstanceCall/1 ParameterlessInstanceCall/0
MonoBenchmarks EmptyScriptUpdate EmptyScriptUpdateRawEntry
MonoBenchmarks InternalCallFromManaged ManagedCallFromManaged
AudioBenchmarks ScriptFilterBlock NativeGainFilterBlock
AudioBenchmarks ScriptFilterBlockDuringCollections ScriptFilterBlock
AnimationBenchmarks LegacyAnimationFrame PlainCurveLoop
ObjectsBenchmarks SendToOneListenerAmongSilentComponents/8 SendToOneListenerAmongSilentComponents/0
ObjectsBenchmarks SendToOneListenerAmongSilentComponents/64 SendToOneListenerAmongSilentComponents/0
ObjectsBenchmarks WorldMatricesAfterInvalidation/3 WorldMatricesAfterInvalidation/1
MeshesBenchmarks ChannelSequence/256 SequenceBytesMemcpy/256
MeshesBenchmarks ChannelSequence/4096 SequenceBytesMemcpy/4096
MeshesBenchmarks RibbonToStrip/65536@per_triangle_s RibbonToStrip/4096@per_triangle_s
RenderersBenchmarks BM_SmallMeshesBatched/200 BM_SmallMeshesUnbatched/200
RenderersBenchmarks BM_SmallMeshesBatched/1000 BM_SmallMeshesUnbatched/1000
ImageBenchmarks BM_BlitRGBA32To/7 BM_MemcpyRGBA32Level
ImageBenchmarks BM_BlitRGBA32To/2 BM_MemcpyRGBA32Level
ImageBenchmarks BM_BlitRGBA32To/14 BM_MemcpyRGBA32Level
TransferBenchmarks WriteSmallFields/16384 WriteSmallFieldsPlain/16384
TransferBenchmarks ReadLargeArray/262144 ReadLargeArrayMemcpy/262144
EOF
)

mkdir -p "$results"
rm -f "$results"/*.json "$results"/*.log
mapfile -t programs < <(find "$build" -path "$results" -prune -o -type f -perm -u+x -name '*Benchmarks' -print | sort)
loads="$results/loads.txt"
: > "$loads"
started=$(date +%s)
for program in "${programs[@]}"; do
  name=$(basename "$program")
  [[ "$name" =~ $programs_filter ]] || continue
  before=$(cut -d' ' -f1 /proc/loadavg)
  begin=$(date +%s)
  echo "$name ..." >&2
  # From its own folder: the programs that start the engine find their bundles beside them.
  if ! (cd "$(dirname "$program")" && "./$name" --benchmark_min_time="$min_time" \
          --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
          --benchmark_out="$results/$name.json" --benchmark_out_format=json >"$results/$name.log" 2>&1); then
    echo "$name failed (its output: $results/$name.log)" >&2
  fi
  echo "$name $before $(cut -d' ' -f1 /proc/loadavg) $(($(date +%s) - begin))" >> "$loads"
done
total=$(($(date +%s) - started))

{
  echo "# Benchmarks"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) processors, $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo 'no commit'):" \
       "minimum time ${min_time} s, median of ${repetitions} interleaved repetitions, ${total} s in all."
  echo "Ratio = figure / reference, both from the same run of the same program."
  echo
  echo "| what | figure | reference | ratio |"
  echo "|---|---|---|---|"
  echo "$references" | awk -v results="$results" -v loads="$loads" '
    function short(name) {
      gsub(/\/(real_time|manual_time|iterations:[0-9]+)/, "", name)
      return name
    }
    function nanoseconds(unit) {
      return unit == "ns" ? 1 : unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 0
    }
    # A time in nanoseconds in the unit that keeps it below 1000.
    function readable(ns) {
      if (ns >= 1e9) return sprintf("%.4g s", ns / 1e9)
      if (ns >= 1e6) return sprintf("%.4g ms", ns / 1e6)
      if (ns >= 1e3) return sprintf("%.4g us", ns / 1e3)
      return sprintf("%.4g ns", ns)
    }
    # One run (a repetition or an aggregate) of the JSON results, whose fields hold a line each.
    function keeprun(program,    name, key) {
      if (!("run_name" in run)) return
      if (run["run_type"] == "aggregate" && run["aggregate_name"] != "median") return
      name = short(run["run_name"])
      # Without repetitions there is no median: the first run stands.
      if (run["run_type"] != "aggregate" && ((program, name) in seen)) return
      seen[program, name] = 1
      for (key in run) value[program, name, key] = run[key]
      if (run["error_occurred"] == "true") failed[program, name] = run["error_message"]
      if (!((program, name) in listed)) { listed[program, name] = 1; order[program, ++count[program]] = name }
    }
    function readprogram(program,    file, line, key, v, inside) {
      file = results "/" program ".json"
      inside = 0
      while ((getline line < file) > 0) {
        if (line ~ /^  "benchmarks": \[/) { inside = 1; continue }
        if (!inside) continue
        if (line ~ /^    \{/) { split("", run); continue }
        if (line ~ /^    \}/) { keeprun(program); split("", run); continue }
        if (line !~ /^      "/) continue
        key = line; sub(/^      "/, "", key); sub(/".*/, "", key)
        v = line; sub(/^[^:]*: */, "", v); sub(/,$/, "", v)
        if (v ~ /^".*"$/) { v = substr(v, 2, length(v) - 2) }
        run[key] = v
      }
      close(file)
      loaded[program] = 1
    }
    # The figure "name" or "name@column" of a program in nanoseconds (times) or as it is (counters);
    # its text in `text`; false when it is missing.
    function figure(program, spec,    name, col, unit, v) {
      name = spec; col = "real_time"
      if (index(spec, "@")) { name = substr(spec, 1, index(spec, "@") - 1); col = substr(spec, index(spec, "@") + 1) }
      if (!loaded[program]) readprogram(program)
      if (!((program, name) in seen)) { text = "(not run)"; return 0 }
      if ((program, name) in failed) { text = "(failed: " failed[program, name] ")"; return 0 }
      if (!((program, name, col) in value)) { text = "(no " col ")"; return 0 }
      v = value[program, name, col] + 0
      if (col == "real_time" || col == "cpu_time") {
        unit = value[program, name, "time_unit"]
        number = v * nanoseconds(unit)
        text = readable(number) (col == "cpu_time" ? " (CPU)" : "")
      } else if (col ~ /_(ns|us|ms|s)$/) {
        unit = col; sub(/.*_/, "", unit)
        number = v * nanoseconds(unit)
        text = readable(number) " (" col ")"
      } else {
        number = v
        text = sprintf("%.4g (%s)", v, col)
      }
      return 1
    }
    BEGIN {
      while ((getline line < loads) > 0) { split(line, l, " "); load[l[1]] = l[2] " -> " l[3]; seconds[l[1]] = l[4]; ran[++programs] = l[1] }
      close(loads)
    }
    { pairs[$1, ++paircount[$1]] = $2 " " $3 }
    END {
      for (p = 1; p <= programs; ++p) {
        program = ran[p]
        readprogram(program)
        printf "| **%s** (load %s, %s s) | | | |\n", program, load[program], seconds[program]
        shown = 0
        for (k = 1; k <= paircount[program]; ++k) {
          split(pairs[program, k], pair, " ")
          hasFigure = figure(program, pair[1]); figureNumber = number; figureText = text
          hasReference = figure(program, pair[2]); referenceNumber = number; referenceText = text
          refname = pair[2]; sub(/@.*/, "", refname)
          figname = pair[1]; sub(/@.*/, "", figname)
          ratio = (hasFigure && hasReference && referenceNumber > 0) ? sprintf("%.2f", figureNumber / referenceNumber) : "-"
          printf "| %s | %s | %s: %s | %s |\n", figname, figureText, refname, referenceText, ratio
          compared[program, figname] = 1
          referenced[program, refname] = 1
        }
        # Every other benchmark of the program, without a reference, by name.
        others = 0
        for (k = 1; k <= count[program]; ++k) {
          name = order[program, k]
          if ((program, name) in compared || (program, name) in referenced) continue
          other[++others] = name
          for (j = others; j > 1 && other[j - 1] > other[j]; --j) { swap = other[j]; other[j] = other[j - 1]; other[j - 1] = swap }
        }
        for (k = 1; k <= others; ++k) {
          figure(program, other[k])
          printf "| %s | %s | - | - |\n", other[k], text
        }
      }
    }'
} > "$table"
echo "The table: $table" >&2
