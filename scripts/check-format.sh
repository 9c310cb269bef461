#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted as .clang-format says, and shows what
# clang-format would change. Checks the files git knows of or would add (not those it ignores).
set -euo pipefail
cd "$(dirname "$0")/.."

files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp')

if ((${#files[@]} == 0)); then
  echo "check-format: no C++ files found" >&2
  exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
echo "check-format: ${#files[@]} files formatted"
