#!/usr/bin/env bash
# Builds and runs every test: the release build, then the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, then the thread tests under ThreadSanitizer.
# Editor tests need an X display; without one the suite runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${ZVK_UNDER_XVFB:-}" ]]; then
  exec env ZVK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi
jobs=$(nproc)

run_suite() { # build dir, build target (all when empty), then cmake arguments -- ctest arguments
  local dir=$1 target=$2 cmake_args=()
  shift 2
  while [[ $# -gt 0 && "$1" != "--" ]]; do cmake_args+=("$1"); shift; done
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs" ${target:+--target "$target"}
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@")
}

# Everything, benchmarks and fuzzers included.
run_suite build "" -DZVK_BUILD_TESTS=ON -DZVK_BUILD_BENCH=ON --

# The checking builds compile only the tests their selection runs (targets of
# tests/CMakeLists.txt), no benchmarks, at -O1 with line tables only, not full debug information:
# enough for the sanitizers' reports, and much less to compile and link.
checking=(-DZVK_BUILD_TESTS=ON -DZVK_BUILD_BENCH=OFF
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
run_suite build-asan zvk_tests_asan -DZVK_SANITIZE=address,undefined "${checking[@]}" -- -LE "ardour|nosan"
run_suite build-tsan zvk_tests_tsan -DZVK_SANITIZE=thread "${checking[@]}" -- -L tsan
