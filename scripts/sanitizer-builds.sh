# Sourced by the sanitizer scripts (leak-check.sh, sanitize.sh): the sanitized build folders they
# configure once and the settings every sanitized run gets. Needs `root`, the source folder.

# Configures FOLDER once with -DOPTION=ON: no debug information, no benchmarks and no fuzz targets
# (ORVEL_CLANGXX off: the fuzz targets are built with their own sanitizers, and their tests run,
# in the ordinary build); stops the script when FOLDER is a build of another kind.
orvel_sanitized_build() {
  local build="$1" option="$2"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DORVEL_DEBUG_INFO=OFF -DORVEL_BUILD_BENCHMARKS=OFF -DORVEL_CLANGXX=OFF \
      "-D$option=ON"
  fi
  if ! grep -q "^$option:BOOL=ON\$" "$build/CMakeCache.txt"; then
    echo "$build is not a build with $option (configure it with -D$option=ON)" >&2
    exit 1
  fi
}

# Every report ends the program that made it, so that it fails its test. Leak detection is the
# address sanitizer's default here; it is set so that no inherited setting turns it off. What the
# sanitizers leave out, and the settings they need here, each program has built in
# (cmake/SanitizerDefaults.cpp.in): the leak checker skips only the scripting runtime's own
# allocations, the thread sanitizer's suppressions are explained in
# scripts/thread-sanitizer-suppressions.txt.
orvel_sanitizer_environment() {
  export ASAN_OPTIONS="detect_leaks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
}
