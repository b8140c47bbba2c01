#!/usr/bin/python3
"""The main application's figures beside their floors, measured in the same
run: `tavrin today` and `tavrin publish` on a store of 1,000 habits with ten
years of history, each against a bare SQLite query of at least the rows it
reads plus writing the same bytes (app_query_floor.c); and `tavrin serve`'s
private memory and wake-ups while idle against a C program that watches a
directory with inotify and sleeps (inotify_idle_floor.c).

Run: app_figures.py BUNDLE_DIR QUERY_FLOOR IDLE_FLOOR WORK_DIR [ROWS_JSON].
Prints a table, or writes its rows for figure_table.py; the store is made
once in WORK_DIR and kept for later runs."""

import datetime
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figure_table import report_rows  # noqa: E402
from host_figures import private_kilobytes, threads_wakeups as wakeups  # noqa: E402

HABITS = 1000
YEARS = 10
# Each habit misses one day in this many, so its streak is read back at most
# that far; the floor reads this many days for every habit.
MISS_EVERY = 29
NOW = "2026-06-15T12:00:00Z"
TODAY = (datetime.date(2026, 6, 15) - datetime.date(1970, 1, 1)).days
RUNS = 15
IDLE_SECONDS = int(os.environ.get("TAVRIN_BENCH_IDLE_SECONDS", "180"))
SETTLE_SECONDS = 1
STORE_VERSION = "1"


def environment(home):
    return {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_STATE_HOME": os.path.join(home, "state"), "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "TZ": "UTC", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


def export_document():
    first = TODAY - YEARS * 365
    habits = []
    for index in range(HABITS):
        days = [{"day": day, "value": 1, "state": "done"}
                for day in range(first, TODAY) if (day + index) % MISS_EVERY != 0]
        habits.append({
            "id": str(uuid.UUID(int=index + 1)).upper(), "name": f"Habit {index}", "icon": "sf:star.fill",
            "colorIndex": index % 10, "kind": "check", "target": 1, "unit": "", "usesTimer": False,
            "weekdays": ["mon", "tue", "wed", "thu", "fri", "sat", "sun"], "archived": False,
            "createdDay": first, "timerStartedAt": None, "days": days})
    return {"format": "tavrin-habits", "version": 1, "dayStartHour": 0, "habits": habits}


def tavrin(bundle, home, *arguments, **options):
    return subprocess.run([os.path.join(bundle, "bin", "tavrin"), *arguments], env=environment(home),
                          capture_output=True, check=True, **options)


def prepared_home(bundle, work):
    """A home whose store holds the habits, made once and kept."""
    home = os.path.join(work, "home")
    marker = os.path.join(home, "made-by-version")
    if os.path.exists(marker) and open(marker).read() == STORE_VERSION:
        return home
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    document = os.path.join(work, "export.json")
    with open(document, "w") as file:
        json.dump(export_document(), file)
    print(f"app-figures: importing {HABITS} habits with {YEARS} years of history", file=sys.stderr)
    tavrin(bundle, home, "import", document)
    os.remove(document)
    with open(marker, "w") as file:
        file.write(STORE_VERSION)
    return home


def wall_milliseconds(command, env, stdout=subprocess.DEVNULL):
    started = time.perf_counter()
    subprocess.run(command, env=env, stdout=stdout, stderr=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - started) * 1000


def query_figures(bundle, floor, work, rows):
    home = prepared_home(bundle, work)
    env = environment(home)
    database = os.path.join(home, "data", "tavrin", "habits.sqlite3")
    container = os.path.join(work, "container")
    os.makedirs(container, exist_ok=True)
    program = os.path.join(bundle, "bin", "tavrin")

    today_bytes = os.path.join(work, "today.txt")
    with open(today_bytes, "wb") as file:
        subprocess.run([program, "today", "--now", NOW, "--container", container], env=env, stdout=file, check=True)
    ours, floors = [], []
    for _ in range(RUNS):
        ours.append(wall_milliseconds([program, "today", "--now", NOW, "--container", container], env))
        floors.append(wall_milliseconds([floor, database, str(TODAY), str(MISS_EVERY + 1), today_bytes], env))
    rows.append(("tavrin today, 1,000 habits with 10 years of history, median", statistics.median(ours),
                 statistics.median(floors), 1.5, "ms"))

    snapshot = os.path.join(container, "widget-snapshot.json")
    tavrin(bundle, home, "publish", "--now", NOW, "--container", container)
    published = os.path.join(work, "published.json")
    shutil.copyfile(snapshot, published)
    floor_out = os.path.join(work, "floor-snapshot.json")
    ours, floors = [], []
    for _ in range(RUNS):
        ours.append(wall_milliseconds([program, "publish", "--now", NOW, "--container", container], env))
        floors.append(wall_milliseconds([floor, database, str(TODAY), str(MISS_EVERY + 1), published, floor_out],
                                        env))
    rows.append(("tavrin publish, 1,000 habits with 10 years of history, median", statistics.median(ours),
                 statistics.median(floors), 1.5, "ms"))


def service_figures(bundle, idle_floor, work, rows):
    home = os.path.join(work, "service-home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    container = os.path.join(work, "service-container")
    shutil.rmtree(container, ignore_errors=True)
    os.makedirs(os.path.join(container, "pending-actions"))
    for name in ("Read", "Walk", "Water"):
        tavrin(bundle, home, "add", name, "--container", container)
    env = environment(home)
    floor = subprocess.Popen([idle_floor, os.path.join(container, "pending-actions")], env=env)
    service = subprocess.Popen([os.path.join(bundle, "bin", "tavrin"), "serve", "--container", container], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(SETTLE_SECONDS)
        rows.append(("tavrin serve private memory after start", private_kilobytes(service.pid),
                     private_kilobytes(floor.pid), 2.0, "KB"))
        before = wakeups(service.pid)
        time.sleep(IDLE_SECONDS)
        rows.append((f"tavrin serve idle wake-ups in {IDLE_SECONDS} s", wakeups(service.pid) - before, None, 0,
                     "wake-ups"))
    finally:
        for process in (service, floor):
            process.send_signal(signal.SIGTERM)
            process.wait()


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__)
        return 2
    bundle, query_floor, idle_floor, work = (os.path.abspath(argument) for argument in sys.argv[1:5])
    rows_file = os.path.abspath(sys.argv[5]) if len(sys.argv) == 6 else None
    os.makedirs(work, exist_ok=True)
    rows = []
    query_figures(bundle, query_floor, work, rows)
    service_figures(bundle, idle_floor, work, rows)
    report_rows(rows, rows_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
