#!/usr/bin/env bash
# scripts/build.sh installs into ~/.vst3 whatever the build folder's history. The folder here
# first failed to configure as on a machine without the packages (pkg-config finds none of
# the libraries), which once left it caching /usr/local as its install prefix for good.
#   check_build_script.sh <source dir> <scratch dir> <check_exports.sh>
set -euo pipefail
source=$1 scratch=$2 check_exports=$3
rm -rf "$scratch"
home="$scratch/home" build="$scratch/build"
mkdir -p "$home"

if HOME="$home" PKG_CONFIG_LIBDIR=/nonexistent cmake -S "$source" -B "$build" \
  -DZVK_BUILD_TESTS=OFF -DZVK_BUILD_BENCH=OFF >"$scratch/failed-configure.log" 2>&1; then
  echo "the configure without libraries did not fail"
  exit 1
fi

HOME="$home" BUILD_DIR="$build" "$source/scripts/build.sh" >"$scratch/build.log" 2>&1 || {
  tail -n 30 "$scratch/build.log"
  exit 1
}

"$check_exports" "$home/.vst3/ZVK.vst3/Contents/x86_64-linux/ZVK.so"
[[ -e "$home/.vst3/ZVK.vst3/Contents/Resources/again.uidesc" ]] || { echo "no again.uidesc in ~/.vst3"; exit 1; }
if grep -v "^$home/.vst3/" "$build/install_manifest.txt"; then
  echo "installed outside ~/.vst3 (above)"
  exit 1
fi
# And `cmake --install` on its own goes there too.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
[[ "$prefix" == "$home/.vst3" ]] || { echo "the build folder's install prefix is $prefix"; exit 1; }
echo "installed into ~/.vst3 after a failed first configure"
