#!/usr/bin/env bash
# Runs the README's data builder example as a user would, from a folder whose build/ is the
# build, then the game's player on the build's own Data folder: the example bakes into a bundle
# of its own and plays it, and the game still plays, its Data folder untouched.
# Usage: readme-example-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build_dir="$2"
work="$(mktemp -d)"
# What the example adds to the build folder goes with the test's own folder: its links point
# into the test's folder.
before="$(ls -A "$build_dir")"
cleanup() {
  while IFS= read -r entry; do
    rm -rf "${build_dir:?}/$entry"
  done < <(comm -13 <(echo "$before") <(ls -A "$build_dir"))
  rm -rf "$work"
}
trap cleanup EXIT

# The README's indented blocks, the one holding the description and the one holding the commands.
block_with() {
  awk -v want="$1" '
    /^    / { block = block substr($0, 5) "\n"; next }
    /^$/ && block != "" { if (index(block, want) && !found) { printf "%s", block; found = 1 } block = ""; next }
    { block = "" }
    END { if (block != "" && index(block, want) && !found) printf "%s", block }
  ' "$source_dir/README.md"
}
block_with 'file "mainData"' > "$work/scene.txt"
block_with 'orvel-databuilder scene.txt' > "$work/commands.sh"
if [ ! -s "$work/scene.txt" ] || [ ! -s "$work/commands.sh" ]; then
  echo "The README has no data builder example (a description and the commands that bake it)" >&2
  exit 1
fi

ln -s "$build_dir" "$work/build"
export ORVEL_DEVICE_ROOT="$work/device"
game_data="$(sha256sum "$build_dir/Data/mainData")"
cd "$work"
echo "The README's commands:"
cat commands.sh
# The build that runs this test has built what the example builds; a build from inside a test
# would run beside the other tests.
grep -v '^cmake --build' commands.sh > run.sh
if ! bash -euo pipefail run.sh > example.out 2>&1; then
  cat example.out
  echo "The README's data builder example failed" >&2
  exit 1
fi
if ! grep -q -- '-> applicationWillTerminate()' example.out; then
  cat example.out
  echo "The example's own bundle did not play to its end" >&2
  exit 1
fi

if [ "$(sha256sum "$build_dir/Data/mainData")" != "$game_data" ]; then
  echo "The example changed the game's Data/mainData" >&2
  exit 1
fi
status=0
"$build_dir/orvel-player" -frames 30 -screenshot 30:"$work/game.png" > game.out 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$work/game.png" ] || grep -q 'intialization failed' game.out; then
  cat game.out
  echo "After the example the game does not play (exit status $status)" >&2
  exit 1
fi
echo "The README's data builder example bakes and plays a bundle of its own, and the game still plays"
