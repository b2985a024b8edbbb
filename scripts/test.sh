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

run_suite() { # build dir, cmake args, ctest args
  local dir=$1 cmake_args=$2; shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo $cmake_args >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@")
}

run_suite build "-DZVK_BUILD_TESTS=ON -DZVK_BUILD_BENCH=ON"
run_suite build-asan "-DZVK_SANITIZE=address,undefined -DZVK_BUILD_TESTS=ON -DZVK_BUILD_BENCH=OFF" -LE "ardour|nosan"
run_suite build-tsan "-DZVK_SANITIZE=thread -DZVK_BUILD_TESTS=ON -DZVK_BUILD_BENCH=OFF" -L tsan
