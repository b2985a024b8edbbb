#!/usr/bin/env bash
# A signal rendered through ZVK by Ardour 7 (headless: ardour7-lua builds the session,
# ardour7-export renders the master bus as 32-bit float without dither) must equal, sample
# for sample, the same signal rendered by the test host (zvk_ardour_compare).
#
# Known behaviour of Ardour 7.3 this script works around:
# - it reads only its plug-in cache: the bundle is copied, dated back, and scanned first;
# - private XDG_CONFIG_HOME, XDG_CACHE_HOME, HOME and VST3_PATH keep the user's setup out;
# - no headless import: the source is recorded from the dummy backend's noise generator;
# - the first export of a new session may hang or differ from later ones: it is discarded;
# - it now and then crashes while closing a session after an export, rarely with one sample
#   wrong: an export counts only when two exports are identical; up to three attempts.
# Usage: ardour_render.sh <ZVK.vst3 bundle> <zvk_ardour_compare executable>
set -uo pipefail
bundle=$(realpath "$1")
compare=$(realpath "$2")
for tool in ardour7-lua ardour7-export /usr/lib/ardour7/ardour-vst3-scanner; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
export VST3_PATH="$work/plugins"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME" "$VST3_PATH"
cp -a "$bundle" "$VST3_PATH/"
# The cache must be newer than the module by at least a second.
find "$VST3_PATH" -exec touch -h -d '-1 minute' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 /usr/lib/ardour7/ardour-vst3-scanner "$VST3_PATH/$(basename "$bundle")" \
  > "$work/scan.log" 2>&1
grep -q "Found Plugin: ZVK" "$work/scan.log" || { cat "$work/scan.log"; echo "FAIL: scanner did not find ZVK"; exit 1; }

export ZVK_LEAD_IN=144000 # three seconds: the stage states of both renders settle to the same values
# Plain values (the controller's 0..100 ranges) by parameter index; the test host gets value/100.
export ZVK_PARAMS="0=60,1=45,2=30,3=70,4=40,5=0,6=25,7=70,8=5,9=90,10=80,11=60,12=30,13=35,14=100,15=0,16=20,17=80,18=100,21=100,22=100"

for attempt in 1 2 3; do
  session="$work/session$attempt"
  export ZVK_SESSION_DIR="$session" ZVK_SESSION_NAME=render
  if ! timeout 180 ardour7-lua "$here/record_and_setup.lua" > "$work/setup$attempt.log" 2>&1 \
     || ! grep -q "^ready" "$work/setup$attempt.log"; then
    echo "attempt $attempt: session setup failed"; cat "$work/setup$attempt.log"; continue
  fi
  # The first export of a freshly built session sometimes hangs or differs from every later
  # one; it is run once and thrown away.
  timeout 60 ardour7-export -b float -o "$work/warmup$attempt.wav" "$session" render > "$work/warmup$attempt.log" 2>&1
  for n in 1 2; do
    timeout 180 ardour7-export -b float -o "$work/export$attempt-$n.wav" "$session" render \
      > "$work/export$attempt-$n.log" 2>&1 || echo "attempt $attempt: export $n ended with $?"
  done
  if [[ -s "$work/export$attempt-1.wav" ]] && "$compare" --same-audio "$work/export$attempt-1.wav" "$work/export$attempt-2.wav"; then
    left=$(find "$session/interchange" -name '*%L.wav' | head -n1)
    right=${left%\%L.wav}%R.wav
    "$compare" --render "$ZVK_LEAD_IN" "$ZVK_PARAMS" "$left" "$right" "$work/export$attempt-1.wav"
    exit $?
  fi
  echo "attempt $attempt: the two exports differ or are missing; trying again"
done
echo "FAIL: no two identical exports in three attempts"
exit 1
