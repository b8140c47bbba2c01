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

# The table is read from the counters every figure sets: "ours" and "floor",
# "ratio", "goal" (the most the ratio may be) and "unit" (0 milliseconds,
# 1 kilobytes, 2 megabytes; a figure without a floor holds its amount itself
# to the goal).
python3 - "$results" <<'PY'
import json, re, sys

rows = []
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("run_type", "iteration") != "iteration" or not run["name"].startswith("figure"):
        continue
    name = re.sub(r"/(manual_time|real_time|iterations:\d+|min_time:[\d.]+)", "", run["name"])
    if run.get("error_occurred"):
        rows.append((name, "error: " + run.get("error_message", ""), "", "", "", "NO"))
        continue
    ours, floor = run.get("ours", 0.0), run.get("floor", 0.0)
    ratio, goal = run.get("ratio", 0.0), run.get("goal", 0.0)
    unit = ("ms", "KB", "MB")[int(run.get("unit", 0))]
    if floor:
        shown = (f"{ours:.4g} {unit}", f"{floor:.4g} {unit}", f"{ratio:.3f}")
    else:
        shown = (f"{ours:.4g} {unit}", "-", f"{ratio:.4g}")
    held = "-" if not goal else ("yes" if ratio <= goal else "NO")
    rows.append((name, *shown, f"<= {goal:g}" if goal else "-", held))

def table(header, rows):
    widths = [max(len(row[i]) for row in [header] + rows) for i in range(len(header))]
    for row in [header, tuple("-" * w for w in widths)] + rows:
        print("  ".join(cell.ljust(w) if i == 0 else cell.rjust(w)
                        for i, (cell, w) in enumerate(zip(row, widths))))

table(("figure", "ours", "floor", "ratio", "goal", "held"), rows)

# The whole-frame figures also count, for one frame, how often Pango shapes
# each distinct text (text, font, size, wrapping width); a text fitted by
# trying scales is one such text per scale tried, and its shapings are shown.
shaping = []
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("run_type", "iteration") != "iteration" or "shapingsPerText" not in run:
        continue
    name = re.sub(r"/(manual_time|real_time|iterations:\d+|min_time:[\d.]+)", "", run["name"])
    per_text, goal = run["shapingsPerText"], run.get("shapingsGoal", 1.0)
    shaping.append((name, f"{per_text:.3f}", f"<= {goal:g}", "yes" if per_text <= goal else "NO",
                    f"{run.get('textsFittedAtSeveralSizes', 0):g}",
                    f"{run.get('shapingsOfFittedTexts', 0):g}"))
if shaping:
    print()
    table(("frame", "shapings per text", "goal", "held", "texts fitted", "their shapings"),
          shaping)
PY

# The desktop host against a bare GTK 3 window, on X11 (Xvfb) and Wayland
# (headless sway, as an unprivileged user): its own table.
echo "bench: the desktop host's figures" >&2
cmake --build --preset release --target tavrin_host_floor tavrin_virtual_pointer >/dev/null
/usr/bin/python3 bench/host_figures.py build-release/bundle . build-release/bench/tavrin_host_floor \
  build-release/tests/host/tavrin_virtual_pointer
