#!/usr/bin/env bash
# Configures and builds ZVK into build/ (or $BUILD_DIR), then installs the bundle into ~/.vst3
# with ZVK.so stripped; build/ZVK.vst3 keeps the debug information.
#   scripts/build.sh            release build and install
#   scripts/build.sh --no-install
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
# The plug-in only: the test suite and the benchmarks need the packages of install-deps.sh --test.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZVK_BUILD_TESTS=OFF -DZVK_BUILD_BENCH=OFF ${ZVK_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"
# Into ~/.vst3 whatever prefix the build folder's cache holds: one left by an older or failed
# configure would put the bundle where no host looks.
if [[ "${1:-}" != "--no-install" ]]; then
  cmake --install "$build_dir" --strip --prefix "$HOME/.vst3"
fi
