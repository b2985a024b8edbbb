#!/usr/bin/env bash
# A session saved in Ardour 7 (headless, through its Lua session tool) with ZVK's parameters
# away from their defaults, then reloaded, gives back the same processor and controller state:
# the values Ardour reads, the state bytes it saves again, and the sound it exports.
# Usage: state_roundtrip.sh <ZVK.vst3 bundle> <render_reference executable>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bundle=$(realpath "$1")
render=$(realpath "$2")
tools="python3 $here/session_tools.py"
for tool in ardour7-lua ardour7-export /usr/lib/ardour7/ardour-vst3-scanner; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
[[ -n "${ZVK_KEEP_WORK:-}" ]] && echo "work folder: $work" || trap 'rm -rf "$work"' EXIT
# Ardour reads only its own cache: a private one, filled by its scanner from a private copy
# of the bundle whose module is older than the cache.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export VST3_PATH=$work/vst3
mkdir -p "$VST3_PATH" "$XDG_CONFIG_HOME/ardour7/scripts"
cp -a "$bundle" "$VST3_PATH/"
touch -d '-10 seconds' "$VST3_PATH/$(basename "$bundle")/Contents/x86_64-linux/"*.so
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 /usr/lib/ardour7/ardour-vst3-scanner "$VST3_PATH/$(basename "$bundle")" \
  >"$work/scan.log" 2>&1 || { cat "$work/scan.log"; echo "scanner failed"; exit 1; }
cp "$here/zvk_test_tone.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"

expected="62.5 37.5 12.5 75 87.5 25 12.5 62.5 37.5 25 75 12.5 87.5 50 100 25 75 25 100 0 25 37.5 75 62.5"
params_of() { cut -d' ' -f1-24 "$1"; }

# Ardour 7.3 headless now and then crashes while closing a session, or stalls at the start of
# an export; what counts is what it wrote, and a stalled export is tried again.
export_twice() { # session dir, output prefix
  local good=0 try
  for try in 1 2 3 4 5 6; do
    rm -f "$2$good.wav"
    timeout 45 ardour7-export -b float -o "$2$good.wav" "$1" roundtrip >"$2$good.log" 2>&1 &&
      [[ $(stat -c %s "$2$good.wav") -gt 1000 ]] && good=$((good + 1))
    [[ $good == 2 ]] && return 0
  done
  tail -n 20 "$2$good.log"
  return 1
}

attempt() {
  local run=$work/run$1
  export ZVK_SESSION_DIR=$run/session
  mkdir -p "$run"
  ZVK_PARAMS_FILE=$run/saved.params timeout 60 ardour7-lua "$here/save_session.lua" >"$run/save.log" 2>&1
  [[ -f "$ZVK_SESSION_DIR/roundtrip.ardour" && -f "$run/saved.params" ]] || { tail -n 20 "$run/save.log"; return 1; }
  [[ "$(params_of "$run/saved.params")" == "$expected" ]] || { echo "values after setting: $(cat "$run/saved.params")"; return 2; }
  $tools add-range "$ZVK_SESSION_DIR/roundtrip.ardour" 22 || return 2
  ZVK_PARAMS_FILE=$run/reloaded.params timeout 60 ardour7-lua "$here/reload_session.lua" >"$run/reload.log" 2>&1
  [[ -f "$ZVK_SESSION_DIR/reloaded.ardour" && -f "$run/reloaded.params" ]] || { tail -n 20 "$run/reload.log"; return 1; }
  [[ "$(params_of "$run/reloaded.params")" == "$expected" ]] || { echo "values after reload: $(cat "$run/reloaded.params")"; return 2; }

  $tools states "$ZVK_SESSION_DIR/roundtrip.ardour" "$run/saved.comp" "$run/saved.cont" || return 2
  $tools states "$ZVK_SESSION_DIR/reloaded.ardour" "$run/reloaded.comp" "$run/reloaded.cont" || return 2
  $tools expect-processor-state "$run/saved.comp" "$expected" || return 2
  cmp "$run/saved.comp" "$run/reloaded.comp" || { echo "processor state changed by the reload"; return 2; }
  cmp "$run/saved.cont" "$run/reloaded.cont" || { echo "controller state changed by the reload"; return 2; }
  [[ $(stat -c %s "$run/saved.cont") == 257 ]] || { echo "controller state is not 257 bytes"; return 2; }

  # A crashed close may leave one sample of its export wrong: two exports must agree.
  export_twice "$ZVK_SESSION_DIR" "$run/export" || return 1
  $tools compare-tone "$run/export0.wav" "$run/export1.wav" || { echo "the two exports differ"; return 1; }
  "$render" "$bundle" "$run/saved.comp" 1056000 "$run/reference.raw" || return 2
  $tools compare-tone "$run/export0.wav" "$run/reference.raw" || return 2
}

for run in ${ZVK_RUNS:-1 2 3}; do
  set +e
  attempt "$run"
  status=$?
  set -e
  [[ $status == 0 ]] && { echo "PASS"; exit 0; }
  [[ $status == 2 ]] && { echo "FAIL"; exit 1; }
  echo "Ardour run $run failed; trying again"
done
echo "FAIL: Ardour failed three times"
exit 1
