#!/usr/bin/env bash
# Set-up, build, then the demo: the example snapshot checked and loaded through
# a demo container in the build tree (never the real app-group container).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default

bin=build/bundle/bin/tavrin-widget
demo=build/demo-container
mkdir -p "$demo"
cp data/example-snapshot.json "$demo/widget-snapshot.json"
"$bin" check data/example-snapshot.json
"$bin" check --container "$demo"
