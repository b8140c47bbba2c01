#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from what clang-format (Debian 12's,
# with the committed .clang-format) makes of it, and names the files. The files
# go to clang-format in groups on every core; each difference it reports names
# its file.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.c' '*.h')
report=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 32 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 || true)
mapfile -t unformatted < <(
  grep -o '^[^:]*:[0-9]*:[0-9]*: error: code should be clang-formatted' <<<"$report" | cut -d: -f1 | sort -u
)
if ((${#unformatted[@]})) || grep -q 'error' <<<"$report"; then
  if ((${#unformatted[@]})); then
    echo "format: clang-format would change ${#unformatted[@]} file(s); run clang-format -i on them:"
    printf '  %s\n' "${unformatted[@]}"
  else
    echo "format: clang-format failed:"
    printf '%s\n' "$report" | head -20
  fi
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
