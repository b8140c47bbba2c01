#!/usr/bin/env bash
# Set-up, an optimised build of the widget alone, then the demo: the example
# snapshot checked and loaded through a demo container in the build tree (never
# the real app-group container).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cmake --preset bundle >/dev/null
cmake --build --preset bundle

bin=build-bundle/bundle/bin/tavrin-widget
demo=build-bundle/demo-container
mkdir -p "$demo"
# The example snapshot, with its validUntil a day ahead so that the widget shows
# it rather than the stale message.
valid_until=$(date -u -d '+1 day' +%Y-%m-%dT%H:%M:%SZ)
sed -E 's/("validUntil": *")[^"]*"/\1'"$valid_until"'"/' data/example-snapshot.json >"$demo/widget-snapshot.json"
"$bin" check data/example-snapshot.json
"$bin" check --container "$demo"

# The three families in light and dark, as the desktop would show them.
pictures=build-bundle/demo-pictures
mkdir -p "$pictures"
for family in small medium large; do
  for appearance in light dark; do
    "$bin" render --family "$family" --appearance "$appearance" --scale 2 \
      --container "$demo" --out "$pictures/$family-$appearance.png"
  done
done
echo "demo: the widget drawn from $demo:"
for picture in "$pictures"/{small,medium,large}-{light,dark}.png; do
  echo "  $(realpath "$picture")"
done

# On a machine with a display, the live widget on the demo container, until its
# window is closed, with the example main application beside it: it publishes
# its own habits there and applies the clicks for real.
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "demo: the live widget on $demo, clicks applied by examples/habit_app.py (close it with Ctrl+W)"
  /usr/bin/python3 examples/habit_app.py --container "$demo" --widget "$bin" \
    --store build-bundle/demo-app-store.json --interval 1 &
  app=$!
  trap 'kill "$app" 2>/dev/null || true' EXIT
  "$bin" host --family medium --container "$demo" || echo "demo: the live widget could not be shown"
fi
