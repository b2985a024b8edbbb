#!/usr/bin/env bash
# Ardour's VST 3 scanner loads the bundle the way the DAW does. It exits 0 even for a module
# it rejects, so the verdict comes from its output and its cache file.
set -euo pipefail
bundle=$(realpath "$1")
scanner=${ARDOUR_VST3_SCANNER:-/usr/lib/ardour7/ardour-vst3-scanner}
[[ -x "$scanner" ]] || { echo "scanner not installed: $scanner"; exit 1; }
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
out=$(XDG_CACHE_HOME="$cache" XDG_DATA_HOME="$cache/data" LD_LIBRARY_PATH=/usr/lib/ardour7 \
      timeout 90 "$scanner" -v "$bundle" 2>&1) || { echo "$out"; echo "scanner failed"; exit 1; }
echo "$out"
grep -q "Found Plugin: ZVK" <<<"$out" || { echo "FAIL: no 'Found Plugin: ZVK'"; exit 1; }
v3i=$(find "$cache" -name '*.v3i' | head -n1)
[[ -n "$v3i" ]] || { echo "FAIL: no .v3i cache file written"; exit 1; }
cat "$v3i"
grep -q 'name="ZVK"' "$v3i" || { echo "FAIL: cache lacks the class name"; exit 1; }
grep -q 'vendor="Morvane"' "$v3i" || { echo "FAIL: cache lacks vendor Morvane"; exit 1; }
grep -q 'category="Fx"' "$v3i" || { echo "FAIL: cache lacks category Fx"; exit 1; }
grep -q 'uid="565354305A564B7A766B000000000000"' "$v3i" || { echo "FAIL: unexpected class id"; exit 1; }
echo "PASS"
