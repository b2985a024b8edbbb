#!/usr/bin/env bash
# The module's dynamic symbol table defines exactly its three entry points.
set -euo pipefail
so=$1
[[ -f "$so" ]] || { echo "no module at $so"; exit 1; }
actual=$(nm -D --defined-only "$so" | awk '{print $3}' | sort)
expected=$(printf '%s\n' GetPluginFactory ModuleEntry ModuleExit)
if [[ "$actual" != "$expected" ]]; then
  echo "exported symbols differ from the three entry points:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
# Each is a function (text symbol).
types=$(nm -D --defined-only "$so" | awk '{print $2}' | sort -u)
[[ "$types" == "T" ]] || { echo "entry points are not all functions: $types"; exit 1; }
echo "exports: $(echo $actual)"
