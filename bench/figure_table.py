#!/usr/bin/env python3
"""The one table of figures that scripts/bench.sh prints: the benchmark's
figures (Google Benchmark's JSON, read from the counters each figure sets:
"ours", "floor", "ratio", "goal" and "unit", 0 milliseconds, 1 kilobytes,
2 megabytes) and the rows the process-level figure scripts write
(host_figures.py, app_figures.py: name, ours, floor, goal, unit).

Run: figure_table.py BENCHMARK_JSON [ROWS_JSON...]"""

import json
import re
import sys

UNITS = ("ms", "KB", "MB")


def benchmark_rows(path):
    rows = []
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration" or not run["name"].startswith("figure"):
            continue
        name = re.sub(r"/(manual_time|real_time|iterations:\d+|min_time:[\d.]+)", "", run["name"])
        if run.get("error_occurred"):
            rows.append({"name": name, "error": run.get("error_message", "")})
            continue
        rows.append({"name": name, "ours": run.get("ours", 0.0), "floor": run.get("floor", 0.0) or None,
                     "goal": run.get("goal", 0.0) or None, "unit": UNITS[int(run.get("unit", 0))]})
    return rows


def shown(row):
    if "error" in row:
        return (row["name"], "error: " + row["error"], "", "", "", "NO")
    ours, floor, goal, unit = row["ours"], row.get("floor"), row.get("goal"), row["unit"]
    ratio = ours / floor if floor else ours
    held = "-" if goal is None else ("yes" if ratio <= goal else "NO")
    return (row["name"], f"{ours:.4g} {unit}", f"{floor:.4g} {unit}" if floor else "-",
            f"{ratio:.3f}" if floor else f"{ratio:.4g}", f"<= {goal:g}" if goal is not None else "-", held)


def table(header, lines):
    widths = [max(len(line[i]) for line in [header] + lines) for i in range(len(header))]
    for line in [header, tuple("-" * width for width in widths)] + lines:
        print("  ".join(cell.ljust(width) if index == 0 else cell.rjust(width)
                        for index, (cell, width) in enumerate(zip(line, widths))))


def print_table(rows):
    table(("figure", "ours", "floor", "ratio", "goal", "held"), [shown(row) for row in rows])


def shaping_lines(path):
    """The whole-frame figures also count, for one frame, how often Pango
    shapes each distinct text (text, font, size, wrapping width); a text fitted
    by trying scales is one such text per scale tried, and its shapings are
    shown."""
    lines = []
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration" or "shapingsPerText" not in run:
            continue
        name = re.sub(r"/(manual_time|real_time|iterations:\d+|min_time:[\d.]+)", "", run["name"])
        per_text, goal = run["shapingsPerText"], run.get("shapingsGoal", 1.0)
        lines.append((name, f"{per_text:.3f}", f"<= {goal:g}", "yes" if per_text <= goal else "NO",
                      f"{run.get('textsFittedAtSeveralSizes', 0):g}", f"{run.get('shapingsOfFittedTexts', 0):g}"))
    return lines


def report_rows(rows, path=None):
    """For the figure scripts: their rows, as (name, ours, floor, goal, unit),
    written to `path` for the one table, or printed as a table of their own."""
    rows = [{"name": name, "ours": ours, "floor": floor, "goal": goal, "unit": unit}
            for name, ours, floor, goal, unit in rows]
    if path:
        with open(path, "w") as file:
            json.dump(rows, file)
    else:
        print_table(rows)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    rows = benchmark_rows(sys.argv[1])
    for path in sys.argv[2:]:
        rows += json.load(open(path))
    print_table(rows)
    shaping = shaping_lines(sys.argv[1])
    if shaping:
        print()
        table(("frame", "shapings per text", "goal", "held", "texts fitted", "their shapings"), shaping)
    return 0


if __name__ == "__main__":
    sys.exit(main())
