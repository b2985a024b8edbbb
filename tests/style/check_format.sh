#!/usr/bin/env bash
# Fails when a C++ file of ours (*.cpp, *.h) differs from what clang-format 14 makes of it;
# clang-format names each file and line. Exits 77 (skipped) without clang-format 14, since
# another version formats differently.
#   check_format.sh <source dir> [clang-format]
set -euo pipefail
src=$1
tool=${2:-}
if [[ -z "$tool" || "$tool" == *NOTFOUND ]] || ! command -v "$tool" >/dev/null; then
  echo "clang-format not found: format check skipped (scripts/install-deps.sh --test installs it)"
  exit 77
fi
version=$("$tool" --version)
if [[ ! "$version" =~ version\ 14\. ]]; then
  echo "the format is clang-format 14's, found \"$version\": format check skipped"
  exit 77
fi
cd "$src"

files=()
if [[ "$(git rev-parse --show-toplevel 2>/dev/null)" == "$(pwd -P)" ]]; then
  # Tracked files and new ones not yet added; ignored ones (build trees) stay out.
  while IFS= read -r -d '' f; do
    [[ -f "$f" ]] && files+=("$f")
  done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  # A source tree without git: every folder but build trees.
  for dir in */; do
    [[ "$dir" == build*/ || -e "$dir/CMakeCache.txt" ]] && continue
    while IFS= read -r -d '' f; do files+=("$f"); done \
      < <(find "$dir" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
  done
fi
if [[ ${#files[@]} -eq 0 ]]; then
  echo "no C++ files found under $src"
  exit 1
fi

if ! printf '%s\0' "${files[@]}" | xargs -0 "$tool" --style=file --dry-run -Werror; then
  echo "Not formatted: run clang-format -i on the files above (clang-format 14, the repository's .clang-format)."
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
