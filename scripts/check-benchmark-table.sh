#!/usr/bin/env bash
# The benchmark table's script on two of a build's quick programs, briefly: every figure that has
# a reference stands beside it with a ratio, the others without one, and each program's load is
# recorded. Only the table's shape is checked, never a figure.
#     check-benchmark-table.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build="$(realpath "$1")"
# The table named relative to the working folder, as a user types it.
(cd "$work" && ORVEL_BUILD_DIR="$build" ORVEL_BENCHMARK_BUILD=0 ORVEL_BENCHMARK_PROGRAMS='^(TransferBenchmarks|ImageBenchmarks)$' \
  ORVEL_BENCHMARK_MIN_TIME=0.001 ORVEL_BENCHMARK_REPETITIONS=2 "$root/scripts/benchmarks.sh" table.md)
table="$work/table.md"
cat "$table"
number='[0-9.e+-]+ (ns|us|ms|s)'
expect() {
  if ! grep -Eq "$1" "$table"; then
    echo "no line of the table matches: $1" >&2
    exit 1
  fi
}
expect '^\| \*\*ImageBenchmarks\*\* \(load [0-9.]+ -> [0-9.]+, [0-9]+ s\) \|'
expect '^\| \*\*TransferBenchmarks\*\* \(load [0-9.]+ -> [0-9.]+, [0-9]+ s\) \|'
expect "^\| ReadLargeArray/262144 \| $number \| ReadLargeArrayMemcpy/262144: $number \| [0-9]+\.[0-9]{2} \|$"
expect "^\| WriteSmallFields/16384 \| $number \| WriteSmallFieldsPlain/16384: $number \| [0-9]+\.[0-9]{2} \|$"
expect "^\| BM_BlitRGBA32To/7 \| $number \| BM_MemcpyRGBA32Level: $number \| [0-9]+\.[0-9]{2} \|$"
expect "^\| ReadSmallFields/16384 \| $number \| - \| - \|$"
expect "^\| BM_GenerateMipMaps \| $number \| - \| - \|$"
# A reference is not listed again on a row of its own.
if grep -Eq '^\| ReadLargeArrayMemcpy/262144 \|' "$table"; then
  echo "a reference has a row of its own" >&2
  exit 1
fi
[ -f "$work/table.md.results/TransferBenchmarks.json" ]
