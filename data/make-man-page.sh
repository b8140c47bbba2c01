#!/usr/bin/env bash
# Writes the manual page of tavrin-widget (gzipped) with help2man from the built
# command's own help: `tavrin-widget --help` and `--version` for the page, and
# every command's `tavrin-widget COMMAND --help`, as it prints it, in COMMANDS.
#
#   make-man-page.sh BUILT_COMMAND HELP2MAN OUTPUT.gz
set -euo pipefail
command=$1
help2man=$2
output=$3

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
  # The package's paths: the contract for a main application, in its documentation folder.
  echo '[FILES]'
  echo '.TP'
  echo '.I /usr/share/doc/tavrin\-widget/integration.md'
  echo 'How a main application works with the widget: the shared container, the snapshot'
  echo 'file, the queue of parked presses, the D\-Bus reload signal and the log line.'
  echo '.TP'
  echo '.I /usr/share/doc/tavrin\-widget/widget\-snapshot.schema.json'
  echo 'A JSON Schema of the snapshot file.'
  echo '.TP'
  echo '.I /usr/share/doc/tavrin\-widget/examples/habit_app.py'
  echo 'A small main application in Python that follows integration.md.'
  echo '[SEE ALSO]'
  echo '.I /usr/share/doc/tavrin\-widget/integration.md'
  echo 'describes the contract between the widget and a main application in full.'
} >"$work/commands.h2m"

"$help2man" --no-info --section=1 --name="the Tavrin habit widget on the desktop" \
  --include="$work/commands.h2m" --output="$work/tavrin-widget.1" "$command"
gzip -9n <"$work/tavrin-widget.1" >"$output"
