#!/usr/bin/env bash
# Writes the manual page of a command of the package (gzipped) with help2man
# from the built command's own help: `COMMAND --help` and `--version` for the
# page, and every command's `COMMAND NAME --help`, as it prints it, in
# COMMANDS; the sections in FILES.h2m follow.
#
#   make-man-page.sh BUILT_COMMAND HELP2MAN OUTPUT.gz "ONE-LINE NAME" FILES.h2m
set -euo pipefail
command=$1
help2man=$2
output=$3
name_line=$4
files=$5
program=$(basename "$command")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commands=$("$command" --help | awk '/^Commands:/ { listed = 1; next } listed && /^  [a-z]/ { print $1 } listed && /^$/ { exit }')
if [[ -z $commands ]]; then
  echo "make-man-page: $command --help lists no commands" >&2
  exit 1
fi
{
  echo '[COMMANDS]'
  for name in $commands; do
    echo ".SS $name"
    echo '.nf'
    # roff: a backslash is written \e, and a line may not start with a dot or an apostrophe.
    "$command" "$name" --help | sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\\&&/"
    echo '.fi'
  done
  cat "$files"
} >"$work/commands.h2m"

"$help2man" --no-info --section=1 --name="$name_line" \
  --include="$work/commands.h2m" --output="$work/$program.1" "$command"
gzip -9n <"$work/$program.1" >"$output"
