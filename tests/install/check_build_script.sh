#!/usr/bin/env bash
# scripts/build.sh and `cmake --install` put ZVK.vst3 into ~/.vst3 (a scratch HOME), or into the
# prefix named at a configure, whatever the build folder's history: a first configure that
# failed (pkg-config finding none of the libraries), a cache an earlier version left holding
# CMake's /usr/local, a prefix named once and not since. One build of the module; every install
# is staged under a scratch DESTDIR, so that not even a wrong one reaches /usr/local or a home.
#   check_build_script.sh <source dir> <scratch dir> <check_exports.sh>
set -euo pipefail
source=$1 scratch=$2 check_exports=$3
rm -rf "$scratch"
unset ZVK_CMAKE_ARGS DESTDIR
export HOME="$scratch/home" BUILD_DIR="$scratch/build"
build=$BUILD_DIR stage="$scratch/stage" vst3="$HOME/.vst3" named="$scratch/named"
mkdir -p "$HOME"
build_sh="$source/scripts/build.sh"
step=0

# installs_into <prefix> <command...>: the command succeeds, installs a bundle into
# <prefix>/ZVK.vst3 and nothing anywhere else, and leaves the build folder caching <prefix>.
installs_into() {
  local prefix=$1 log="$scratch/step$((++step)).log"
  shift
  rm -rf "$stage"
  DESTDIR="$stage" "$@" >"$log" 2>&1 || { tail -n 30 "$log"; echo "failed: $*"; exit 1; }
  local bundle="$stage$prefix/ZVK.vst3" stray cached
  stray=$(find "$stage" ! -type d | awk -v b="$bundle/" 'index($0, b) != 1')
  [[ -z "$stray" ]] || { echo "$*: installed outside $prefix/ZVK.vst3:"; sed 3q <<<"$stray"; exit 1; }
  for file in Contents/x86_64-linux/ZVK.so Contents/Resources/again.uidesc; do
    [[ -f "$bundle/$file" ]] || { echo "$*: no $file in $prefix/ZVK.vst3"; exit 1; }
  done
  cached=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
  [[ "$cached" == "$prefix" ]] || { echo "$*: the build folder caches $cached"; exit 1; }
  echo "into $prefix: $*"
}
build_then_install() { cmake --build "$build" -j"$(nproc)" && cmake --install "$build" --strip; }
install_only() { cmake --install "$build" --strip; }
configure_here_then_install() {
  (cd "$scratch" && cmake -S "$source" -B "$build" "$@" && cmake --install "$build" --strip)
}
# The cache entry an earlier version's failed first configure left for good: CMake's default
# under CMake's description.
as_an_earlier_version_left_it() {
  awk '/^\/\// { note = note $0 "\n"; next }
       /^CMAKE_INSTALL_PREFIX:/ { note = ""
         print "//Install path prefix, prepended onto install directories."
         print "CMAKE_INSTALL_PREFIX:PATH=/usr/local"; next }
       { printf "%s", note; note = ""; print }
       END { printf "%s", note }' "$build/CMakeCache.txt" >"$scratch/CMakeCache.txt"
  mv "$scratch/CMakeCache.txt" "$build/CMakeCache.txt"
}

if PKG_CONFIG_LIBDIR=/nonexistent cmake -S "$source" -B "$build" \
  -DZVK_BUILD_TESTS=OFF -DZVK_BUILD_BENCH=OFF >"$scratch/failed-configure.log" 2>&1; then
  echo "the configure without libraries did not fail"
  exit 1
fi
# The one build of the module.
installs_into "$vst3" "$build_sh"
"$check_exports" "$stage$vst3/ZVK.vst3/Contents/x86_64-linux/ZVK.so"
installs_into "$vst3" install_only

as_an_earlier_version_left_it
installs_into "$vst3" build_then_install
as_an_earlier_version_left_it
installs_into "$vst3" "$build_sh"

# A named prefix holds for the configures after it that name none.
installs_into "$named" env ZVK_CMAKE_ARGS="-DCMAKE_INSTALL_PREFIX=$named" "$build_sh"
installs_into "$named" install_only
installs_into "$named" "$build_sh"
# A relative one is made absolute from where cmake runs, as CMake does.
installs_into "$scratch/relative" configure_here_then_install -DCMAKE_INSTALL_PREFIX=relative
# CMake's own default holds too once named at this version.
cmake -S "$source" -B "$build" -DCMAKE_INSTALL_PREFIX=/usr/local >"$scratch/usr-local.log"
installs_into /usr/local "$build_sh"
installs_into /usr/local install_only
