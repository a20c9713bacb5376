#!/usr/bin/env bash
# Runs a command with its address-space layout fixed (setarch -R turns the randomisation off for
# it), where the system lets a process do so. The fuzz targets' code takes branches on addresses
# (allocator lookups, pointer-keyed tables), so with a random layout the coverage the fuzzer steers
# by, the inputs it goes on to try, and so what a run finds, differ from run to run and machine to
# machine. Where the system refuses, the command runs as it is, with a note.
#     fixed-layout.sh COMMAND [ARGUMENT...]
set -euo pipefail
machine="$(uname -m)"
if setarch "$machine" -R true 2> /dev/null; then
  exec setarch "$machine" -R "$@"
fi
echo "note: the address-space layout stays random here (setarch -R is refused); fuzzing may differ between runs" >&2
exec "$@"
