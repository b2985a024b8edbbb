#!/usr/bin/env bash
# Runs an X11 test program on a new X server of its own with a window manager (openbox)
# managing its windows, as on a desktop. Exits 77 (skipped) when either is not installed.
set -euo pipefail
if ! command -v xvfb-run >/dev/null || ! command -v openbox >/dev/null; then
  echo "needs xvfb-run and openbox" >&2
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The window manager is ready once it names its check window on the root.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  status=0
  ZVK_FRESH_X_SERVER=1 "$@" || status=$?
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  exit "$status"
' under_window_manager "$@"
