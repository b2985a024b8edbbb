#!/usr/bin/env bash
# Configures and builds ZVK into build/ (or $BUILD_DIR), then installs the bundle with ZVK.so
# stripped into ~/.vst3, or into the prefix named at this or an earlier configure
# (-DCMAKE_INSTALL_PREFIX=... in ZVK_CMAKE_ARGS); build/ZVK.vst3 keeps the debug information.
#   scripts/build.sh            release build and install
#   scripts/build.sh --no-install
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
# The plug-in only: the test suite and the benchmarks need the packages of install-deps.sh --test.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZVK_BUILD_TESTS=OFF -DZVK_BUILD_BENCH=OFF ${ZVK_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"
# Into the prefix the configure above settled in the cache, where `cmake --install` alone goes.
if [[ "${1:-}" != "--no-install" ]]; then
  cmake --install "$build_dir" --strip
fi
