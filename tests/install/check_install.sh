#!/usr/bin/env bash
# Installs the built bundle stripped into a scratch prefix and checks what lands there: the
# module without debug information or symbol table, its three entry points still exported,
# the UI description and fonts beside it. The build tree's module stays as it was.
#   check_install.sh <cmake> <build dir> <scratch prefix> <check_exports.sh>
set -euo pipefail
cmake=$1 build=$2 prefix=$3 check_exports=$4
built="$build/ZVK.vst3/Contents/x86_64-linux/ZVK.so"
before=$(stat -c '%s %Y' "$built")
rm -rf "$prefix"
"$cmake" --install "$build" --strip --prefix "$prefix" >/dev/null

so="$prefix/ZVK.vst3/Contents/x86_64-linux/ZVK.so"
"$check_exports" "$so"
if readelf -S --wide "$so" | grep -Eq '\.debug_|\.symtab'; then
  echo "installed module is not stripped:"
  readelf -S --wide "$so" | grep -E '\.debug_|\.symtab'
  exit 1
fi
for file in Contents/Resources/again.uidesc Contents/Resources/fonts; do
  [[ -e "$prefix/ZVK.vst3/$file" ]] || { echo "installed bundle lacks $file"; exit 1; }
done
[[ "$(stat -c '%s %Y' "$built")" == "$before" ]] || { echo "the install changed $built"; exit 1; }
echo "installed ZVK.so: $(stat -c %s "$so") bytes, stripped" \
  "(build tree: $(stat -c %s "$built") bytes)"
