#!/usr/bin/env bash
# Builds in release mode (build-release/), runs every figure of the benchmark
# suite, each against its floor in the same run, and prints one table. Extra
# arguments go to tavrin_bench (e.g. --benchmark_filter=figureTimeline).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build test
cmake --preset release >/dev/null
cmake --build --preset release
results=build-release/bench-results.json
console=build-release/bench-console.txt
echo "bench: running the figures (the benchmark's own report goes to $console)" >&2
build-release/bench/tavrin_bench --benchmark_filter='^figure' \
  --benchmark_out="$results" --benchmark_out_format=json "$@" >"$console"

# The main application against a bare SQLite query and a bare inotify watcher.
echo "bench: the main application's figures" >&2
cmake --build --preset release --target tavrin tavrin_app_query_floor tavrin_inotify_idle_floor >/dev/null
/usr/bin/python3 bench/app_figures.py build-release/bundle build-release/bench/tavrin_app_query_floor \
  build-release/bench/tavrin_inotify_idle_floor build-release/bench-app build-release/app-figures.json

# The desktop host against a bare GTK 3 window, on X11 (Xvfb), Wayland
# (headless sway) and GNOME Shell (headless, with the widget's extension), the
# last two as an unprivileged user.
echo "bench: the desktop host's figures" >&2
cmake --build --preset release --target tavrin_host_floor tavrin_virtual_pointer >/dev/null
/usr/bin/python3 bench/host_figures.py build-release/bundle . build-release/bench/tavrin_host_floor \
  build-release/tests/host/tavrin_virtual_pointer build-release/shell-extension/script/desktop-widget@tavrin.app \
  build-release/host-figures.json

# A simulated week of the host: its memory, descriptors and sources stay
# where the warm-up left them, and it sleeps afterwards.
echo "bench: a simulated week of the desktop host" >&2
/usr/bin/python3 bench/week_figures.py build-release/bundle . build-release/week-figures.json

# Every figure beside its floor and goal, in one table.
python3 bench/figure_table.py "$results" build-release/app-figures.json build-release/host-figures.json \
  build-release/week-figures.json
