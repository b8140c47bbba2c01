#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from what clang-format (Debian 12's,
# with the committed .clang-format) makes of it, and names the files.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.c' '*.h')
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if ((${#unformatted[@]})); then
  echo "format: clang-format would change ${#unformatted[@]} file(s); run clang-format -i on them:"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
